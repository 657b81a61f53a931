// Owning handles for C++ users of the platform layer: each holds one reference and drops it
// when it goes, so a release that is forgotten or done twice does not compile.  CF objects
// follow the Create/Copy rule (what a Create or Copy call returns is adopted; what a Get call
// returns is borrowed and retained only when kept); IOKit objects and ports are released
// through their own calls; udev objects through their unref calls.
#pragma once

#include <CoreFoundation/CFBase.h>
#include <IOKit/IOKitLib.h>

#include "tde/UniqueHandle.h"

namespace tde {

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
