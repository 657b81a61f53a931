/*
 * Builds host strings. Byte buffers go to the host's string builder inside an exception guard. CF
 * strings are first converted to UTF-8 and then passed through the same builder.
 */
#include "HostStrings.h"

#include <limits>
#include <memory>
#include <new>

#include "HostCallbacks.h"
#include "HostExceptions.h"

HostString REALBuildUnicodeString(const char* bytes, int64_t length, uint32_t encoding) {
  return WithExceptionGuard<HostString>({}, [&]() -> HostString {
    if (!bytes || length < 1 || length > std::numeric_limits<int32_t>::max()) return {};
    if (encoding == kREALEncodingMacRoman) {
      bool ascii = true;
      // The scan stops at the first byte of 0x80 or more: "abc" is marked ASCII, while a text
      // containing byte 0x8E keeps Mac Roman.
      for (int64_t k = 0; k < length && ascii; ++k)
        ascii = static_cast<unsigned char>(bytes[k]) < 0x80;
      if (ascii) encoding = kREALEncodingASCII;
    }
    HostString s = originalREALBuildString(bytes, static_cast<int32_t>(length));
    if (s) REALSetStringEncoding(s.get(), encoding);
    return s;
  });
}

HostString CFString2RBString(CFStringRef string) {
  if (!string) return {};
  const CFIndex units = CFStringGetLength(string);
  if (units <= 0) return {};
  // At 6 bytes per unit, 99 units take at most 594 bytes plus the terminator, which fits within
  // the 600 passed.
  if (units < 100) {  // short texts, the common case, need no allocation
    char buf[601] = {};
    if (!CFStringGetCString(string, buf, 600, kCFStringEncodingUTF8)) return {};
    return REALBuildUnicodeString(buf, static_cast<int64_t>(std::char_traits<char>::length(buf)),
                                  kREALEncodingUTF8);
  }
  // Keeps units * 6 within int32; for example, 1000 units get a 6000-byte buffer. A failed
  // conversion gives Nil.
  if (units > std::numeric_limits<int32_t>::max() / 6) return {};
  const size_t size = static_cast<size_t>(units) * 6;
  std::unique_ptr<char[]> buf(new (std::nothrow) char[size]());
  if (!buf || !CFStringGetCString(string, buf.get(), CFIndex(size), kCFStringEncodingUTF8))
    return {};
  return REALBuildUnicodeString(buf.get(),
                                static_cast<int64_t>(std::char_traits<char>::length(buf.get())),
                                kREALEncodingUTF8);
}
