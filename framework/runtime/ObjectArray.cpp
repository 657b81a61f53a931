#include "runtime/ObjectArray.h"

#include "runtime/Exceptions.h"
#include "runtime/MemoryBlock.h"

namespace rt {
namespace {
[[noreturn]] void OutOfBounds(long index, long count) {
  throw OutOfBoundsException("Index " + std::to_string(index) + " is outside 0 to " +
                             std::to_string(count - 1) + ".");
}
}  // namespace

ObjectArray::ObjectArray(int32_t upperBound) {
  if (upperBound >= 0) items_.resize(static_cast<size_t>(upperBound) + 1);
}

Ref<Object> ObjectArray::Item(int32_t index) const {
  if (index < 0 || index >= Count()) OutOfBounds(index, Count());
  return items_[static_cast<size_t>(index)];
}

void ObjectArray::SetItem(int32_t index, Ref<Object> value) {
  if (index < 0 || index >= Count()) OutOfBounds(index, Count());
  items_[static_cast<size_t>(index)] = std::move(value);
}

void ObjectArray::Insert(int32_t index, Ref<Object> value) {
  if (index < 0 || index > Count()) OutOfBounds(index, Count() + 1);
  items_.insert(items_.begin() + index, std::move(value));
}

uint8_t MemoryBlock::Byte(size_t offset) const {
  if (offset >= size_) OutOfBounds(static_cast<long>(offset), static_cast<long>(size_));
  return bytes_[offset];
}

}  // namespace rt
