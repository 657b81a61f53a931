// The inside of our IOKit layer: the objects behind handle numbers, the table that hands the
// numbers out, and plain iterators.
#pragma once

#include <deque>
#include <memory>
#include <string_view>

#include "IOKit/IOKitLib.h"

namespace tdeio {

class IOObject : public std::enable_shared_from_this<IOObject> {
 public:
  virtual ~IOObject() = default;
  virtual const char* ClassName() const = 0;
  virtual bool ConformsTo(std::string_view className) const { return className == ClassName(); }
};

// One user reference on the object's handle number; the object gets a number the first time.
// The same object keeps the same number while it has references, as a Mach port name does.
io_object_t Acquire(const std::shared_ptr<IOObject>& object);
// The object behind a number, or null.
std::shared_ptr<IOObject> Lookup(io_object_t name);
template <class T>
std::shared_ptr<T> LookupAs(io_object_t name) {
  return std::dynamic_pointer_cast<T>(Lookup(name));
}
// The number the object has now, or 0.
io_object_t NameOf(const IOObject* object);
kern_return_t RetainName(io_object_t name);
// Drops one user reference; the last one frees the number and the table's hold on the object.
kern_return_t ReleaseName(io_object_t name);

class Iterator : public IOObject {
 public:
  const char* ClassName() const override { return "IOUserIterator"; }
  // The next object, or null at the end.
  virtual std::shared_ptr<IOObject> Next();
  void Push(std::shared_ptr<IOObject> object) { items_.push_back(std::move(object)); }

 protected:
  std::deque<std::shared_ptr<IOObject>> items_;
};

// Runs f, turning an allocation failure into kIOReturnNoMemory and any other exception into
// kIOReturnError: nothing thrown inside the layer reaches its C callers.
template <class F>
kern_return_t Guard(F&& f) {
  try {
    return f();
  } catch (const std::bad_alloc&) {
    return kIOReturnNoMemory;
  } catch (...) {
    return kIOReturnError;
  }
}

}  // namespace tdeio
