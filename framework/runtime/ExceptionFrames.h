// Where an exception goes that is caught where it may not pass on.  Between the toolkit's
// delivery of an event, where such an exception is caught, and the program's code that waits
// below it lies the toolkit's own code, which no exception may cross.  The program's code that
// waits is a frame: a handler that the toolkit called, or a wait for a modal window.  The
// innermost frame keeps the exception and takes it up once control is back in it: a handler
// fails as if the exception had left it, a wait ends and rethrows it to the code that waits.
#pragma once

#include <exception>

namespace rt {

class ExceptionFrame {
 public:
  // `end`, when given, is called with `context` as an exception is kept for this frame: a wait
  // ends its loop by it.  Frames nest on the stack of the thread that runs the event loop, and
  // neither they nor keeping an exception need memory.
  explicit ExceptionFrame(void (*end)(void*) = nullptr, void* context = nullptr) noexcept;
  ~ExceptionFrame();
  ExceptionFrame(const ExceptionFrame&) = delete;
  ExceptionFrame& operator=(const ExceptionFrame&) = delete;

  // Keeps `e` unless an exception is kept already: the first failure is the one that tells.
  void Keep(std::exception_ptr e) noexcept;
  bool Failed() const noexcept { return kept_ != nullptr; }
  // Hands over the kept exception (nullptr when none); the frame keeps nothing after.
  std::exception_ptr Take() noexcept;
  // Rethrows the kept exception, if any.
  void RethrowKept();

 private:
  ExceptionFrame* outer_;
  std::exception_ptr kept_;
  void (*end_)(void*);
  void* context_;
};

// Hands an exception caught where it may not pass on to the innermost frame of this thread.
// Outside every frame it is one that no handler caught (EndWithUncaughtException).
void KeepForInnermostFrame(std::exception_ptr e) noexcept;

}  // namespace rt
