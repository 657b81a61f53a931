/*
 * Item and SetItem accept indexes 0 to Count - 1. Insert also accepts Count, which appends.
 */
#include "runtime/ObjectArray.h"

#include "runtime/OutOfBounds.h"

namespace rt {

ObjectArray::ObjectArray(int32_t upperBound) {
  // An upperBound of 2 makes three Nil slots, while -1 or below leaves the array empty.
  if (upperBound >= 0) items_.resize(static_cast<size_t>(upperBound) + 1);
}

Ref<Object> ObjectArray::Item(int32_t index) const {
  if (index < 0 || index >= Count()) ThrowOutOfBounds(index, Count());
  return items_[static_cast<size_t>(index)];
}

void ObjectArray::SetItem(int32_t index, Ref<Object> value) {
  if (index < 0 || index >= Count()) ThrowOutOfBounds(index, Count());
  items_[static_cast<size_t>(index)] = std::move(value);
}

void ObjectArray::Insert(int32_t index, Ref<Object> value) {
  // Count() + 1 makes the message read "outside 0 to Count", which is the range Insert accepts.
  if (index < 0 || index > Count()) ThrowOutOfBounds(index, Count() + 1);
  items_.insert(items_.begin() + index, std::move(value));
}

}  // namespace rt
