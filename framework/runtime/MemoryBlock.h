// The language's MemoryBlock: a run of bytes of fixed size, zero-filled at creation.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/Object.h"
#include "runtime/OutOfBounds.h"

namespace rt {

class MemoryBlock : public Object {
 public:
  // std::bad_alloc when the bytes cannot be had.
  explicit MemoryBlock(size_t size) : size_(size), bytes_(size ? new uint8_t[size]() : nullptr) {}
  std::string ClassName() const override { return "MemoryBlock"; }

  size_t Size() const { return size_; }
  uint8_t* Data() { return bytes_.get(); }
  const uint8_t* Data() const { return bytes_.get(); }
  // OutOfBoundsException past the end.
  uint8_t Byte(size_t offset) const {
    if (offset >= size_) ThrowOutOfBounds(static_cast<long>(offset), static_cast<long>(size_));
    return bytes_[offset];
  }

 private:
  size_t size_;
  std::unique_ptr<uint8_t[]> bytes_;
};

}  // namespace rt
