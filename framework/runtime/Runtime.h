// Start-up, the event loop's place in the runtime, the application object and the report of
// an unhandled exception.  Nothing here needs a window: the GUI layer plugs its event loop in
// through SetEventLoop, and tests of the runtime alone run without one.
#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/ExceptionFrames.h"
#include "runtime/Object.h"

namespace rt {

// What the GUI layer lends the runtime: a way to run and to end the event loop, and a way to
// show the report of an unhandled exception.
struct EventLoop {
  std::function<void()> run;  // returns when Stop is called
  std::function<void()> stop;
  std::function<void(const std::string& text)> report;  // may be empty
};

void SetEventLoop(EventLoop loop);

// Brings the runtime up for a process; argv0 locates the program's own folders.
void RuntimeInit(const char* argv0);
// Ends the runtime; the result is the process exit status.
int RuntimeExit();

// Runs the event loop until the application quits.  An exception that a handler let escape
// ends the loop and is rethrown here, so it reaches the caller of RuntimeRun.
void RuntimeRun();
// Ends the event loop with the given exit status.
void RuntimeQuit(int status);

// Runs the framework's own set-up, then callback.
void RunFrameworkInitialization(const std::function<int()>& callback);

void RuntimeRegisterAppObject(Ref<Object> app);
Ref<Object> getAppObject();

// Reports an exception that no handler caught: once, on standard error and through the GUI's
// report, and marks the exit status as failed.  Standard error hears of it even when no memory
// is left to build the report or to show it.
void RuntimeUnhandledException(const std::exception& e) noexcept;
void RuntimeUnhandledException(std::exception_ptr e) noexcept;

void RuntimeSetRBVersion(double version);
double RuntimeGetRBVersion();

// An exception that no handler caught, out of an event handler or the toolkit's delivery of an
// event: while the event loop runs it is kept, the loop is told to end, and RuntimeRun rethrows
// it; outside the loop it is reported at once.  Needs no memory.
void EndWithUncaughtException(std::exception_ptr e) noexcept;

// Runs fn with the runtime's exception handling, as a frame (ExceptionFrames.h): an exception
// that escapes fn, or that the toolkit's delivery of an event caught while fn ran, is one that no
// handler caught.  Every event handler runs through this, so no exception ever crosses the GUI
// toolkit's event loop.  Nothing is made before fn runs, so a handler runs with no memory to
// spare.  Returns false when fn failed.
template <class F>
bool _CallFunctionWithExceptionHandling(F&& fn) noexcept {
  std::exception_ptr failure;
  {
    ExceptionFrame frame;
    try {
      std::forward<F>(fn)();
    } catch (...) {
      frame.Keep(std::current_exception());
    }
    failure = frame.Take();
  }
  if (!failure) return true;
  EndWithUncaughtException(std::move(failure));
  return false;
}

// The program's folders, found beside its executable (the build tree and an installation
// have the same shape).
std::filesystem::path ExecutableFolder();
std::filesystem::path ResourceFolder();
std::filesystem::path PluginFolder();
// Tests point the folders elsewhere.
void SetResourceFolder(std::filesystem::path folder);
void SetPluginFolder(std::filesystem::path folder);

// Writes the bytes to standard error as they are, allocating nothing: the last word of a process
// that may have run out of memory.
void WriteStandardError(std::string_view bytes) noexcept;

// Class name of an exception as the runtime reports it.
std::string ExceptionClassName(const std::exception& e);

}  // namespace rt
