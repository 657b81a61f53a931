// Owning handles for C++ users of the platform layer: each holds one reference and drops it
// when it goes, so a release that is forgotten or done twice does not compile.  CF objects
// follow the Create/Copy rule (what a Create or Copy call returns is adopted; what a Get call
// returns is borrowed and retained only when kept); IOKit objects and ports are released
// through their own calls; udev objects through their unref calls.
#pragma once

#include <CoreFoundation/CFBase.h>
#include <IOKit/IOKitLib.h>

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

namespace detail {
inline void ReleaseCF(CFTypeRef ref) { CFRelease(ref); }
inline void ReleaseIOObject(io_object_t object) { IOObjectRelease(object); }
inline void DeallocatePort(mach_port_t port) { mach_port_deallocate(mach_task_self(), port); }
}  // namespace detail

// A CF object of type Ref (CFStringRef, CFMutableDictionaryRef, ...).
template <class Ref>
class CFRef {
 public:
  CFRef() = default;
  // Adopts what a Create or Copy call returned.
  explicit CFRef(Ref ref) : ref_(ref) {}
  // Retains what a Get call returned.
  static CFRef Retain(Ref ref) { return CFRef(ref ? static_cast<Ref>(CFRetain(ref)) : nullptr); }

  Ref get() const { return static_cast<Ref>(const_cast<void*>(ref_.get())); }
  explicit operator bool() const { return bool(ref_); }
  Ref* Out() { return reinterpret_cast<Ref*>(const_cast<void**>(ref_.Out())); }
  Ref Detach() { return static_cast<Ref>(const_cast<void*>(ref_.Detach())); }

 private:
  UniqueHandle<CFTypeRef, &detail::ReleaseCF> ref_;
};

// An IOKit object (service, registry entry, iterator) and the master port.
using IOObjectRef = UniqueHandle<io_object_t, &detail::ReleaseIOObject>;
using MachPortRef = UniqueHandle<mach_port_t, &detail::DeallocatePort>;

}  // namespace tde
