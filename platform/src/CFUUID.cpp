/*
 * Implements the UUID object type: random version-4 creation, parsing and formatting of the
 * 36-character hyphenated text, and a process-wide table that hands back one shared immortal
 * object per byte pattern. Each object wraps sixteen bytes. Equality compares all of them and the
 * hash reuses the leading bytes, so objects with the same bytes are equal whichever creator made
 * them.
 */
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <random>

#include "CFInternal.h"

struct __CFUUID : tdecf::Object {
  static constexpr CFTypeID kTypeID = tdecf::kUUIDType;
  explicit __CFUUID(const CFUUIDBytes& b) : bytes(b) {}
  CFTypeID TypeID() const override { return kTypeID; }
  // Precondition: o is a __CFUUID, since the cast here is unchecked.
  bool Equal(const Object& o) const override {
    return std::memcmp(&bytes, &static_cast<const __CFUUID&>(o).bytes, sizeof bytes) == 0;
  }
  CFHashCode Hash() const override {
    // The hash is the first sizeof(CFHashCode) bytes of the UUID, for example eight bytes when
    // CFHashCode is 64 bits, so equal UUIDs hash alike.
    CFHashCode h;
    std::memcpy(&h, &bytes, sizeof h);
    return h;
  }
  CFUUIDBytes bytes;
};

namespace {

using Key = std::array<UInt8, 16>;

Key ToKey(const CFUUIDBytes& b) {
  Key k;
  std::memcpy(k.data(), &b, 16);
  return k;
}

int HexValue(UniChar c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

extern "C" {

CFTypeID CFUUIDGetTypeID(void) { return tdecf::kUUIDType; }

CFUUIDRef CFUUIDCreate(CFAllocatorRef) {
  std::random_device rd;
  CFUUIDBytes b;
  auto* p = reinterpret_cast<UInt8*>(&b);
  // Four 32-bit draws fill the 16 bytes, four bytes at a time.
  for (int k = 0; k < 16; k += 4) {
    uint32_t r = rd();
    std::memcpy(p + k, &r, 4);
  }
  // Forces the version nibble to 4, and on the next line the variant bits to binary 10, as a
  // random RFC 4122 UUID has.
  p[6] = UInt8((p[6] & 0x0F) | 0x40);
  p[8] = UInt8((p[8] & 0x3F) | 0x80);
  return new (std::nothrow) __CFUUID(b);
}

CFUUIDRef CFUUIDCreateFromUUIDBytes(CFAllocatorRef, CFUUIDBytes bytes) {
  return new (std::nothrow) __CFUUID(bytes);
}

CFUUIDRef CFUUIDCreateFromString(CFAllocatorRef, CFStringRef text) {
  const auto& u = tdecf::StringUnits(text);
  if (u.size() != 36) return nullptr;
  CFUUIDBytes b;
  auto* p = reinterpret_cast<UInt8*>(&b);
  size_t at = 0;
  // Reads 16 pairs of hex digits, in either case, and a hyphen must come before the pairs at
  // offsets 8, 13, 18 and 23: k=4 finds at=8, checks the hyphen, then reads offsets 9 and 10.
  for (int k = 0; k < 16; ++k) {
    if (at == 8 || at == 13 || at == 18 || at == 23) {
      if (u[at] != '-') return nullptr;
      ++at;
    }
    int hi = HexValue(u[at]), lo = HexValue(u[at + 1]);
    if (hi < 0 || lo < 0) return nullptr;
    p[k] = UInt8(hi * 16 + lo);
    at += 2;
  }
  return new (std::nothrow) __CFUUID(b);
}

CFStringRef CFUUIDCreateString(CFAllocatorRef, CFUUIDRef uuid) {
  auto* u = tdecf::As<__CFUUID>(uuid);
  if (!u) return nullptr;
  const auto* p = reinterpret_cast<const UInt8*>(&u->bytes);
  char buf[40];
  std::snprintf(buf, sizeof buf,
                "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", p[0], p[1],
                p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11], p[12], p[13], p[14],
                p[15]);
  return tdecf::NewStringUtf8(buf);
}

CFUUIDRef CFUUIDGetConstantUUIDWithBytes(CFAllocatorRef, UInt8 b0, UInt8 b1, UInt8 b2, UInt8 b3,
                                         UInt8 b4, UInt8 b5, UInt8 b6, UInt8 b7, UInt8 b8, UInt8 b9,
                                         UInt8 b10, UInt8 b11, UInt8 b12, UInt8 b13, UInt8 b14,
                                         UInt8 b15) {
  // The mutex and heap table are never destroyed, so each returned pointer stays valid for the
  // process and the same bytes always return the same object.
  static std::mutex mu;
  static auto* table = new std::map<Key, __CFUUID*>();
  CFUUIDBytes b{b0, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15};
  std::lock_guard lock(mu);
  auto& slot = (*table)[ToKey(b)];
  if (!slot) {
    slot = new __CFUUID(b);
    slot->MakeImmortal();
  }
  return slot;
}

CFUUIDBytes CFUUIDGetUUIDBytes(CFUUIDRef uuid) {
  auto* u = tdecf::As<__CFUUID>(uuid);
  return u ? u->bytes : CFUUIDBytes{};
}

}  // extern "C"
