// The inside of our CoreFoundation layer: every CF object is a tdecf::Object with an intrusive
// reference count and a type id; the opaque C types (struct __CFString, ...) derive from it.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "CoreFoundation/CoreFoundation.h"

namespace tdecf {

enum : CFTypeID {
  kStringType = 7,
  kNullType = 16,
  kDictionaryType = 18,
  kArrayType = 19,
  kDataType = 20,
  kBooleanType = 21,
  kNumberType = 22,
  kURLType = 29,
  kUUIDType = 34,
  kDateType = 42,
  kRunLoopType = 43,
  kRunLoopSourceType = 46,
  kRunLoopTimerType = 47,
  kFileDescriptorType = 48,
};

class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  virtual CFTypeID TypeID() const = 0;
  virtual bool Equal(const Object& other) const { return this == &other; }
  virtual CFHashCode Hash() const { return reinterpret_cast<CFHashCode>(this); }
  virtual std::string Describe() const;

  void Retain() noexcept;
  void Release() noexcept;
  long RefCount() const noexcept { return refs_.load(std::memory_order_relaxed); }
  // Shared constants: never freed, not counted as live.
  void MakeImmortal() noexcept;

 private:
  std::atomic<long> refs_{1};
  bool immortal_ = false;
};

inline Object* Obj(CFTypeRef p) { return static_cast<Object*>(const_cast<void*>(p)); }

// The object as T when it has T's type id, otherwise nullptr (also for nullptr).
template <class T>
T* As(CFTypeRef p) {
  auto* o = Obj(p);
  return (o && o->TypeID() == T::kTypeID) ? static_cast<T*>(o) : nullptr;
}

// The object as T when it has T's type id and was made mutable, otherwise nullptr.
template <class T>
T* AsMutable(CFTypeRef p) {
  T* t = As<T>(p);
  return t && t->isMutable ? t : nullptr;
}

// The collections' callbacks for CF objects: what kCFTypeArrayCallBacks and the dictionaries'
// kCFType callbacks hold.
inline const void* RetainCF(CFAllocatorRef, const void* v) { return CFRetain(v); }
inline void ReleaseCF(CFAllocatorRef, const void* v) { CFRelease(v); }
inline CFStringRef DescribeCF(const void* v) { return CFCopyDescription(v); }
inline Boolean EqualCF(const void* a, const void* b) { return CFEqual(a, b); }

// UTF-8 <-> UTF-16.  Invalid UTF-8 gives false; unpaired surrogates become U+FFFD in UTF-8.
bool Utf8ToUtf16(std::string_view in, std::u16string& out);
std::string Utf16ToUtf8(std::u16string_view in);

CFStringRef NewString(std::u16string text);
CFStringRef NewStringUtf8(std::string_view text);
const std::u16string& StringUnits(CFStringRef s);
std::string StringUtf8(CFStringRef s);

// Mac Roman byte (0x80..0xFF) to Unicode, and back (0 when the character has no byte).
char16_t MacRomanToUnicode(unsigned char b);
unsigned char UnicodeToMacRoman(char16_t c);

}  // namespace tdecf
