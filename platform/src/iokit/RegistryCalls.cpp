// The registry's C interface: the master port, the root entry, children, names, paths, classes
// and properties of entries by handle number.
#include <algorithm>
#include <cstring>

#include "Registry.h"

namespace tdeio {
namespace {

// The object behind the master-port handle; it holds no state beyond its class name.
class MasterPort : public IOObject {
 public:
  const char* ClassName() const override { return "IOMasterPort"; }
};

}  // namespace
}  // namespace tdeio

using namespace tdeio;

namespace {

kern_return_t CopyName(const std::string& text, char* out, size_t size) {
  if (!out) return kIOReturnBadArgument;
  // Copies at most size-1 bytes and always NUL-terminates, so a long name is truncated.
  size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return kIOReturnSuccess;
}

CFTypeRef SearchBelow(Entry& entry, Plane plane, CFStringRef key, int depth) {
  if (depth > 64) return nullptr;  // a registry is never that deep; a loop in it would be
  // Preorder and depth-first: the entry's own value wins before any child's, and children are
  // tried in udev order. The value is retained.
  if (const void* v = CFDictionaryGetValue(entry.Rec().properties.get(), key)) return CFRetain(v);
  for (auto& child : entry.Children(plane))
    if (CFTypeRef v = SearchBelow(*child, plane, key, depth + 1)) return v;
  return nullptr;
}

}  // namespace

extern "C" {

kern_return_t IOMasterPort(mach_port_t, mach_port_t* masterPort) {
  if (!masterPort) return kIOReturnBadArgument;
  *masterPort = MACH_PORT_NULL;
  // A missing udev context fails here instead of giving out a port.
  if (!Udev()) return kIOReturnNoResources;
  return Guard([&] {
    *masterPort = Acquire(std::make_shared<MasterPort>());
    return kIOReturnSuccess;
  });
}

io_registry_entry_t IORegistryGetRootEntry(mach_port_t) {
  io_registry_entry_t root = IO_OBJECT_NULL;
  Guard([&] {
    // Each call scans anew, so two roots from two calls belong to separate views.
    root = Acquire(View::Scan()->Root());
    return kIOReturnSuccess;
  });
  return root;
}

kern_return_t IORegistryEntryGetChildIterator(io_registry_entry_t entry, const char* plane,
                                              io_iterator_t* iterator) {
  if (!iterator) return kIOReturnBadArgument;
  *iterator = IO_OBJECT_NULL;
  auto e = LookupAs<Entry>(entry);
  Plane p;
  if (!e || !PlaneNamed(plane, p)) return kIOReturnBadArgument;
  return Guard([&] {
    auto it = std::make_shared<Iterator>();
    // A snapshot taken now; later registry changes do not reach the iterator.
    for (auto& child : e->Children(p)) it->Push(std::move(child));
    *iterator = Acquire(it);
    return kIOReturnSuccess;
  });
}

kern_return_t IORegistryEntryGetName(io_registry_entry_t entry, io_name_t name) {
  auto e = LookupAs<Entry>(entry);
  if (!e) return kIOReturnBadArgument;
  return CopyName(e->Rec().name, name, sizeof(io_name_t));
}

kern_return_t IORegistryEntryGetNameInPlane(io_registry_entry_t entry, const char* plane,
                                            io_name_t name) {
  auto e = LookupAs<Entry>(entry);
  Plane p;
  if (!e || !PlaneNamed(plane, p)) return kIOReturnBadArgument;
  // An entry outside the plane has no name in it, e.g. an interface in the USB plane.
  if (!e->InPlane(p)) return kIOReturnNotFound;
  return CopyName(e->Rec().name, name, sizeof(io_name_t));
}

kern_return_t IORegistryEntryGetPath(io_registry_entry_t entry, const char* plane,
                                     io_string_t path) {
  auto e = LookupAs<Entry>(entry);
  Plane p;
  if (!e || !path || !PlaneNamed(plane, p)) return kIOReturnBadArgument;
  if (!e->InPlane(p)) return kIOReturnNotFound;
  return Guard([&] {
    std::string text = e->Path(p);
    // A path too long for the buffer is refused rather than truncated.
    if (text.size() >= sizeof(io_string_t)) return kIOReturnBadArgument;
    return CopyName(text, path, sizeof(io_string_t));
  });
}

kern_return_t IORegistryEntryCreateCFProperties(io_registry_entry_t entry,
                                                CFMutableDictionaryRef* properties, CFAllocatorRef,
                                                IOOptionBits) {
  if (!properties) return kIOReturnBadArgument;
  *properties = nullptr;
  auto e = LookupAs<Entry>(entry);
  if (!e) return kIOReturnBadArgument;
  *properties = CFDictionaryCreateMutableCopy(nullptr, 0, e->Rec().properties.get());
  return *properties ? kIOReturnSuccess : kIOReturnNoMemory;
}

CFTypeRef IORegistryEntryCreateCFProperty(io_registry_entry_t entry, CFStringRef key,
                                          CFAllocatorRef, IOOptionBits) {
  auto e = LookupAs<Entry>(entry);
  if (!e || !key) return nullptr;
  const void* v = CFDictionaryGetValue(e->Rec().properties.get(), key);
  return v ? CFRetain(v) : nullptr;
}

CFTypeRef IORegistryEntrySearchCFProperty(io_registry_entry_t entry, const char* plane,
                                          CFStringRef key, CFAllocatorRef, IOOptionBits options) {
  auto e = LookupAs<Entry>(entry);
  Plane p;
  if (!e || !key || !PlaneNamed(plane, p)) return nullptr;
  CFTypeRef found = nullptr;
  Guard([&] {
    // Without the recursive bit only this entry is searched. Recursive with parents climbs via
    // SearchAbove; recursive alone descends via SearchBelow.
    if (!(options & kIORegistryIterateRecursively)) {
      const void* v = CFDictionaryGetValue(e->Rec().properties.get(), key);
      found = v ? CFRetain(v) : nullptr;
    } else if (options & kIORegistryIterateParents) {
      found = e->SearchAbove(p, key);
    } else {
      found = SearchBelow(*e, p, key, 0);
    }
    return kIOReturnSuccess;
  });
  return found;
}

}  // extern "C"
