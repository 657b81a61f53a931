/*
 * Wraps a byte vector as a CF data object whose mutability is fixed at creation; the mutating
 * calls check isMutable before changing anything. Every entry point first checks the type id
 * through Data, so a null or foreign reference reads as empty and writes to it are dropped.
 */
#include <cstring>
#include <vector>

#include "CFInternal.h"

struct __CFData : tdecf::Object {
  static constexpr CFTypeID kTypeID = tdecf::kDataType;
  explicit __CFData(bool m) : isMutable(m) {}
  CFTypeID TypeID() const override { return kTypeID; }
  bool Equal(const Object& o) const override {
    return bytes == static_cast<const __CFData&>(o).bytes;
  }
  // Equal objects hold equal vectors and so have equal sizes, which keeps this hash consistent
  // with Equal.
  CFHashCode Hash() const override { return bytes.size(); }
  std::vector<UInt8> bytes;
  bool isMutable;
};

namespace {
__CFData* Data(CFTypeRef d) { return tdecf::As<__CFData>(d); }
}  // namespace

extern "C" {

CFTypeID CFDataGetTypeID(void) { return tdecf::kDataType; }

CFDataRef CFDataCreate(CFAllocatorRef, const UInt8* bytes, CFIndex length) {
  // A zero length with null bytes is accepted and gives empty data; a negative length, or a
  // positive length with no bytes, gives nullptr.
  if (length < 0 || (length > 0 && !bytes)) return nullptr;
  try {
    auto* d = new __CFData(false);
    d->bytes.assign(bytes, bytes + length);
    return d;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

CFMutableDataRef CFDataCreateMutable(CFAllocatorRef, CFIndex) {
  return new (std::nothrow) __CFData(true);
}

CFIndex CFDataGetLength(CFDataRef data) {
  auto* d = Data(data);
  return d ? CFIndex(d->bytes.size()) : 0;
}

const UInt8* CFDataGetBytePtr(CFDataRef data) {
  auto* d = Data(data);
  // Empty data gives nullptr rather than the vector's data pointer.
  return d && !d->bytes.empty() ? d->bytes.data() : nullptr;
}

UInt8* CFDataGetMutableBytePtr(CFMutableDataRef data) {
  auto* d = Data(data);
  return d && d->isMutable && !d->bytes.empty() ? d->bytes.data() : nullptr;
}

void CFDataGetBytes(CFDataRef data, CFRange range, UInt8* buffer) {
  auto* d = Data(data);
  // A range past the end copies nothing and leaves buffer untouched: with 4 bytes, location 2 and
  // length 3 end at 5, which is more than 4.
  if (!d || !buffer || range.location < 0 || range.length < 0 ||
      size_t(range.location + range.length) > d->bytes.size())
    return;
  if (range.length) std::memcpy(buffer, d->bytes.data() + range.location, size_t(range.length));
}

void CFDataAppendBytes(CFMutableDataRef data, const UInt8* bytes, CFIndex length) {
  auto* d = Data(data);
  if (d && d->isMutable && bytes && length > 0)
    d->bytes.insert(d->bytes.end(), bytes, bytes + length);
}

void CFDataSetLength(CFMutableDataRef data, CFIndex length) {
  auto* d = Data(data);
  // Growing fills the new bytes with zeros, and shrinking drops the tail.
  if (d && d->isMutable && length >= 0) d->bytes.resize(size_t(length), 0);
}

}  // extern "C"
