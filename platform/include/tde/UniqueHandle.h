// The one owning-handle template of the platform layer and its users: CF, IOKit and udev
// objects, file descriptors and the plug-ins' host references all hold their one reference in
// it.  Free of any platform header, so that code which owns only a descriptor or a host
// reference does not pull in CF or IOKit.
#pragma once

#include <utility>

namespace tde {

// One reference on a handle of type T that `Drop` gives back; Null is the empty handle.
template <class T, void (*Drop)(T), T Null = T{}>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  // Takes over a reference the caller owns.
  explicit UniqueHandle(T handle) : handle_(handle) {}
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Detach()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) Reset(other.Detach());
    return *this;
  }
  ~UniqueHandle() { Reset(); }

  T get() const { return handle_; }
  explicit operator bool() const { return handle_ != Null; }
  // The slot a call that creates the object writes into; the old reference is dropped first.
  T* Out() {
    Reset();
    return &handle_;
  }
  // Hands the reference to the caller.
  [[nodiscard]] T Detach() { return std::exchange(handle_, Null); }
  void Reset(T handle = Null) {
    T old = std::exchange(handle_, handle);
    if (old != Null) Drop(old);
  }

 private:
  T handle_ = Null;
};

}  // namespace tde
