// A one-dimensional array of objects, as plug-ins create and fill them: elements 0 to UBound,
// each an object or Nil.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Object.h"

namespace rt {

class ObjectArray : public Object {
 public:
  // upperBound -1 makes an empty array.
  explicit ObjectArray(int32_t upperBound = -1);
  std::string ClassName() const override { return "Object()"; }

  int32_t UBound() const { return static_cast<int32_t>(items_.size()) - 1; }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // OutOfBoundsException outside 0 to UBound.
  Ref<Object> Item(int32_t index) const;
  void SetItem(int32_t index, Ref<Object> value);
  // index 0 to Count: the element goes before the one at index, or at the end.
  void Insert(int32_t index, Ref<Object> value);
  void Append(Ref<Object> value) { items_.push_back(std::move(value)); }

 private:
  // Plug-ins written for hosts older than 2016 look for an element-slot pointer in the 8th
  // pointer-sized word of an array object and write into it when it is not null.  Ours has
  // none: these words keep that place zero, so such code goes through the set procedure.
  [[maybe_unused]] uintptr_t noSlots_[6] = {};
  std::vector<Ref<Object>> items_;
};

}  // namespace rt
