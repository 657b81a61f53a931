// The strings that the runtime hands to plug-ins: reference-counted bytes with an encoding
// (the CoreFoundation encoding values).  The program itself reads them as UTF-8 Strings.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "runtime/Object.h"
#include "runtime/Strings.h"

namespace rt {

enum : uint32_t {
  kEncodingMacRoman = 0,
  kEncodingLatin1 = 0x0201,
  kEncodingASCII = 0x0600,
  kEncodingUTF8 = 0x08000100,
  kEncodingUnknown = 0xFFFFFFFF,  // built without an encoding: read as UTF-8
};

class HostString {
 public:
  HostString(std::string bytes, uint32_t encoding);
  HostString(const HostString&) = delete;
  HostString& operator=(const HostString&) = delete;

  static Ref<HostString> FromUtf8(const String& text) {
    return Ref<HostString>::Adopt(new HostString(text, kEncodingUTF8));
  }

  void Retain() noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept;
  long RefCount() const noexcept { return refs_.load(); }

  const std::string& Bytes() const { return bytes_; }
  uint32_t Encoding() const { return encoding_; }
  void SetEncoding(uint32_t encoding) { encoding_ = encoding; }
  // The text as UTF-8, converted from the string's encoding.
  String Utf8() const;

  // Number of host strings alive in the process; tests use it to find leaks.
  static long LiveCount() noexcept;

 private:
  ~HostString();
  std::atomic<long> refs_{1};
  std::string bytes_;
  uint32_t encoding_;
};

// UTF-8 of a host string that may be Nil (which reads as the empty string).
inline String HostStringText(const HostString* s) { return s ? s->Utf8() : String(); }

// Runtime objects plus host strings alive: what a test compares before and after to find a
// leak or a double release across the plug-in interface.
long HostLiveCount() noexcept;

}  // namespace rt
