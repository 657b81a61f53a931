// Handle numbers: a table from number to object with a count of user references, and the Mach
// calls that work on numbers.
#include <algorithm>
#include <mutex>
#include <new>
#include <unordered_map>

#include "IOObject.h"

namespace tdeio {
namespace {

// The task's own port is never counted or freed.
constexpr mach_port_t kTaskSelf = 0x103;

// userRefs counts Acquire and RetainName calls not yet matched by ReleaseName; the slot keeps the
// object alive until the count reaches zero.
struct Slot {
  std::shared_ptr<IOObject> object;
  uint32_t userRefs = 0;
};

struct Table {
  std::mutex mu;
  std::unordered_map<io_object_t, Slot> slots;
  // Reverse map from object to number, so that Acquire on an object that already has a number
  // reuses it.
  std::unordered_map<const IOObject*, io_object_t> names;
  // Numbers are not reused soon, so a stale number names nothing rather than someone else.
  io_object_t next = 0x1003;
};

Table& Handles() {
  // Allocated once and never destroyed, so it stays usable during process exit.
  static Table* table = new Table();
  return *table;
}

}  // namespace

io_object_t Acquire(const std::shared_ptr<IOObject>& object) {
  if (!object) return IO_OBJECT_NULL;
  Table& t = Handles();
  std::lock_guard lock(t.mu);
  if (auto it = t.names.find(object.get()); it != t.names.end()) {
    ++t.slots[it->second].userRefs;
    return it->second;
  }
  io_object_t name;
  // Takes numbers upward from next, wrapping before 0 or kTaskSelf, and skips any number still in
  // use, so after a wrap a live number is not handed out twice.
  do {
    name = t.next++;
    if (t.next == 0 || t.next == kTaskSelf) t.next = 0x1003;
  } while (name == IO_OBJECT_NULL || name == kTaskSelf || t.slots.count(name));
  t.slots[name] = Slot{object, 1};
  t.names[object.get()] = name;
  return name;
}

// The returned shared_ptr keeps the object alive even if its number's last reference is released
// meanwhile.
std::shared_ptr<IOObject> Lookup(io_object_t name) {
  Table& t = Handles();
  std::lock_guard lock(t.mu);
  auto it = t.slots.find(name);
  return it == t.slots.end() ? nullptr : it->second.object;
}

io_object_t NameOf(const IOObject* object) {
  Table& t = Handles();
  std::lock_guard lock(t.mu);
  auto it = t.names.find(object);
  return it == t.names.end() ? IO_OBJECT_NULL : it->second;
}

kern_return_t RetainName(io_object_t name) {
  Table& t = Handles();
  std::lock_guard lock(t.mu);
  auto it = t.slots.find(name);
  if (it == t.slots.end()) return KERN_INVALID_NAME;
  ++it->second.userRefs;
  return KERN_SUCCESS;
}

kern_return_t ReleaseName(io_object_t name) {
  std::shared_ptr<IOObject> last;  // freed outside the lock: its destructor may use the table
  {
    Table& t = Handles();
    std::lock_guard lock(t.mu);
    auto it = t.slots.find(name);
    if (it == t.slots.end()) return KERN_INVALID_NAME;
    // Only the last reference frees the number; both maps are cleared together, so NameOf stops
    // finding the object.
    if (--it->second.userRefs > 0) return KERN_SUCCESS;
    last = std::move(it->second.object);
    t.names.erase(last.get());
    t.slots.erase(it);
  }
  return KERN_SUCCESS;
}

std::shared_ptr<IOObject> Iterator::Next() {
  if (items_.empty()) return nullptr;
  auto front = std::move(items_.front());
  items_.pop_front();
  return front;
}

}  // namespace tdeio

using namespace tdeio;

extern "C" {

mach_port_t mach_task_self(void) { return kTaskSelf; }

kern_return_t mach_port_deallocate(mach_port_t task, mach_port_t name) {
  // Only the task's own port is accepted as the task, and deallocating that port itself does
  // nothing.
  if (task != kTaskSelf) return KERN_INVALID_NAME;
  if (name == kTaskSelf) return KERN_SUCCESS;
  return ReleaseName(name);
}

kern_return_t IOObjectRetain(io_object_t object) { return RetainName(object); }

kern_return_t IOObjectRelease(io_object_t object) { return ReleaseName(object); }

kern_return_t IOObjectGetClass(io_object_t object, io_name_t className) {
  if (!className) return kIOReturnBadArgument;
  auto o = Lookup(object);
  if (!o) return kIOReturnBadArgument;
  std::string_view name = o->ClassName();
  // Longer class names are cut to leave room for the terminating zero.
  size_t n = std::min(name.size(), sizeof(io_name_t) - 1);
  name.copy(className, n);
  className[n] = '\0';
  return kIOReturnSuccess;
}

Boolean IOObjectConformsTo(io_object_t object, const io_name_t className) {
  auto o = Lookup(object);
  return o && className && o->ConformsTo(className);
}

io_object_t IOIteratorNext(io_iterator_t iterator) {
  auto it = LookupAs<Iterator>(iterator);
  if (!it) return IO_OBJECT_NULL;
  // At the end, Next returns null and Acquire turns it into IO_OBJECT_NULL; if Guard catches an
  // exception, the result also stays IO_OBJECT_NULL.
  io_object_t result = IO_OBJECT_NULL;
  Guard([&] {
    result = Acquire(it->Next());
    return kIOReturnSuccess;
  });
  return result;
}

CFIndex TDEIOGetLiveHandleCount(void) {
  Table& t = Handles();
  std::lock_guard lock(t.mu);
  // Counts numbers with at least one user reference, not the references themselves.
  return CFIndex(t.slots.size());
}

}  // extern "C"
