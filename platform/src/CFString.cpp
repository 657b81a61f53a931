/*
 * Implements the string type as a reference object holding UTF-16 code units, along with
 * conversions between that form and byte encodings. Creation functions turn bytes into units
 * through Decode, which uses the UTF-8 and Mac OS Roman helpers, and CFStringGetCString turns
 * units back into bytes through Encode. The C entry points reach the object through Str and treat
 * a null result as an empty or failed string, so most calls quietly return 0, null or false.
 * Mutability is a flag on the object: appends act only when it is set, and CFStringCreateCopy
 * shares an immutable string by retaining it. Literal strings are interned in a process-wide table
 * guarded by a mutex.
 */
#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "CFInternal.h"

// text holds UTF-16 code units, not code points, so lengths and indexes count each half of a
// surrogate pair separately.
struct __CFString : tdecf::Object {
  static constexpr CFTypeID kTypeID = tdecf::kStringType;
  explicit __CFString(std::u16string t, bool m = false) : text(std::move(t)), isMutable(m) {}
  CFTypeID TypeID() const override { return kTypeID; }
  // Compares units exactly, so strings that differ only in case or normalization are unequal;
  // hashing the same text keeps Hash consistent with Equal.
  bool Equal(const Object& o) const override {
    return text == static_cast<const __CFString&>(o).text;
  }
  CFHashCode Hash() const override { return std::hash<std::u16string>()(text); }
  std::string Describe() const override { return tdecf::Utf16ToUtf8(text); }

  std::u16string text;
  // Set only by the mutable creators; the append functions do nothing when it is clear, and
  // CFStringCreateCopy uses it to decide whether sharing is enough.
  bool isMutable;
};

namespace tdecf {
namespace {

// Mac OS Roman, bytes 0x80 to 0xFF.
const char16_t kMacRoman[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

// Returns false for an unsupported encoding or for bytes the encoding cannot hold; out may then
// contain units decoded before the failure.
bool Decode(const UInt8* bytes, CFIndex n, CFStringEncoding enc, std::u16string& out) {
  out.clear();
  switch (enc) {
    case kCFStringEncodingUTF8:
      return Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes), size_t(n)), out);
    case kCFStringEncodingASCII:
      for (CFIndex i = 0; i < n; ++i) {
        // ASCII rejects the whole input at the first byte with the high bit set, such as 0xE9.
        if (bytes[i] >= 0x80) return false;
        out.push_back(bytes[i]);
      }
      return true;
    case kCFStringEncodingISOLatin1:
      // Latin-1 bytes equal their Unicode code points, so each byte widens unchanged and this case
      // never fails.
      for (CFIndex i = 0; i < n; ++i) out.push_back(bytes[i]);
      return true;
    case kCFStringEncodingMacRoman:
      for (CFIndex i = 0; i < n; ++i) out.push_back(MacRomanToUnicode(bytes[i]));
      return true;
    case kCFStringEncodingUTF16: {
      // An odd byte count cannot form whole units.
      if (n % 2) return false;
      size_t start = 0;
      bool swap = false;
      if (n >= 2) {  // a byte-order mark decides; without one the bytes are in host order
        uint16_t first;
        std::memcpy(&first, bytes, 2);
        // The mark is read in host order and skipped; on a little-endian host the bytes FF FE read
        // as 0xFEFF and need no swap, while FE FF read as 0xFFFE and set swap.
        if (first == 0xFEFF) start = 2;
        if (first == 0xFFFE) start = 2, swap = true;
      }
      for (size_t i = start; i + 1 < size_t(n); i += 2) {
        uint16_t u;
        std::memcpy(&u, bytes + i, 2);
        // Exchanges the two bytes, so 0x4100 becomes 0x0041.
        if (swap) u = uint16_t((u >> 8) | (u << 8));
        out.push_back(u);
      }
      return true;
    }
    default:
      return false;
  }
}

// Encodes the text; false when a character cannot be expressed.
bool Encode(const std::u16string& text, CFStringEncoding enc, std::string& out) {
  // out is cleared first; on false it may still hold the bytes written before the failing
  // character.
  out.clear();
  switch (enc) {
    case kCFStringEncodingUTF8:
      out = Utf16ToUtf8(text);
      return true;
    case kCFStringEncodingASCII:
    case kCFStringEncodingISOLatin1:
      for (char16_t c : text) {
        // One loop serves both encodings: the limit is 0x80 for ASCII and 0x100 for Latin-1, so
        // U+00E9 passes Latin-1 but fails ASCII.
        if (c >= (enc == kCFStringEncodingASCII ? 0x80 : 0x100)) return false;
        out.push_back(char(c));
      }
      return true;
    case kCFStringEncodingMacRoman:
      for (char16_t c : text) {
        if (c < 0x80) {
          out.push_back(char(c));
          continue;
        }
        // UnicodeToMacRoman returns 0 for a character with no Mac OS Roman byte; characters below
        // 0x80 were handled above, so 0 here can only mean failure.
        unsigned char b = UnicodeToMacRoman(c);
        if (!b) return false;
        out.push_back(char(b));
      }
      return true;
    case kCFStringEncodingUTF16:
      // Writes the raw units in host byte order, two bytes per unit, with no byte-order mark.
      out.assign(reinterpret_cast<const char*>(text.data()), text.size() * 2);
      return true;
    default:
      return false;
  }
}

// Callers below test the result for null before using it.
__CFString* Str(CFTypeRef s) { return As<__CFString>(s); }

}  // namespace

// Bytes below 0x80 are ASCII and map to themselves; the rest index the 128-entry table starting at
// 0x80.
char16_t MacRomanToUnicode(unsigned char b) { return b < 0x80 ? b : kMacRoman[b - 0x80]; }

// Reverse lookup by a linear scan of the table; 0 doubles as the not-found result, and Encode
// avoids the clash with NUL by handling characters below 0x80 itself.
unsigned char UnicodeToMacRoman(char16_t c) {
  if (c < 0x80) return static_cast<unsigned char>(c);
  for (int i = 0; i < 128; ++i)
    if (kMacRoman[i] == c) return static_cast<unsigned char>(0x80 + i);
  return 0;
}

// Strict decoder: fails on a bad lead byte, a truncated sequence, a wrong continuation byte, an
// overlong form, a value above U+10FFFF or an encoded surrogate, leaving partial output in out.
bool Utf8ToUtf16(std::string_view in, std::u16string& out) {
  out.clear();
  // One unit per byte is an upper bound, since no sequence yields more units than it has bytes.
  out.reserve(in.size());
  for (size_t i = 0; i < in.size();) {
    unsigned char b = static_cast<unsigned char>(in[i]);
    uint32_t cp;
    size_t len;
    // The high bits of the lead byte give the sequence length, and its low bits start the code
    // point.
    if (b < 0x80)
      cp = b, len = 1;
    else if ((b & 0xE0) == 0xC0)
      cp = b & 0x1F, len = 2;
    else if ((b & 0xF0) == 0xE0)
      cp = b & 0x0F, len = 3;
    else if ((b & 0xF8) == 0xF0)
      cp = b & 0x07, len = 4;
    else
      return false;
    if (i + len > in.size()) return false;
    for (size_t k = 1; k < len; ++k) {
      unsigned char c = static_cast<unsigned char>(in[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
      cp = (cp << 6) | (c & 0x3F);
    }
    // kMin holds the smallest value each length may carry, so the overlong C0 80 decodes to 0,
    // which is below 0x80 and is rejected.
    static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    // Code points above U+FFFF become a surrogate pair: U+1F600 minus 0x10000 is 0xF600, which
    // gives 0xD83D and 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(char16_t(0xD800 + (cp >> 10)));
      out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
    i += len;
  }
  return true;
}

// Never fails: a valid surrogate pair is combined, and an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view in) {
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    uint32_t cp = in[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 &&
        in[i + 1] <= 0xDFFF) {
      // Inverse of the split in Utf8ToUtf16: 0xD83D, 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
      // 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    // Byte count per code point: 1 below 0x80, 2 below 0x800, 3 below 0x10000, otherwise 4.
    if (cp < 0x80) {
      out.push_back(char(cp));
    } else if (cp < 0x800) {
      out.push_back(char(0xC0 | (cp >> 6)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(char(0xE0 | (cp >> 12)));
      out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(char(0xF0 | (cp >> 18)));
      out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

CFStringRef NewString(std::u16string text) { return new __CFString(std::move(text)); }

// Null when the input is not UTF-8 that Utf8ToUtf16 accepts.
CFStringRef NewStringUtf8(std::string_view text) {
  std::u16string units;
  if (!Utf8ToUtf16(text, units)) return nullptr;
  return NewString(std::move(units));
}

// A null or non-string reference reads as a shared empty string, so the comparison and prefix
// helpers treat it as "".
const std::u16string& StringUnits(CFStringRef s) {
  static const std::u16string empty;
  auto* str = Str(s);
  return str ? str->text : empty;
}

std::string StringUtf8(CFStringRef s) { return Utf16ToUtf8(StringUnits(s)); }

}  // namespace tdecf

using tdecf::Str;

extern "C" {

// Interns literals, so the same UTF-8 text returns the same object on every call, with null
// treated as ""; the mutex serializes lookup and creation so that two threads cannot build
// separate objects for one literal.
CFStringRef __CFStringMakeConstantString(const char* utf8) {
  static std::mutex mu;
  static auto* table = new std::unordered_map<std::string, __CFString*>();
  std::lock_guard lock(mu);
  auto& slot = (*table)[utf8 ? utf8 : ""];
  if (!slot) {
    std::u16string units;
    // Invalid UTF-8 does not fail the call; the entry becomes a single U+FFFD.
    if (!tdecf::Utf8ToUtf16(utf8 ? utf8 : "", units)) units = u"\uFFFD";
    slot = new __CFString(std::move(units));
    slot->MakeImmortal();
  }
  return slot;
}

CFTypeID CFStringGetTypeID(void) { return tdecf::kStringType; }

// strlen ends the input at the first zero byte.
CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* cStr, CFStringEncoding encoding) {
  if (!cStr) return nullptr;
  return CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(cStr),
                                 CFIndex(std::strlen(cStr)), encoding, false);
}

CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const UInt8* bytes, CFIndex numBytes,
                                    CFStringEncoding encoding, Boolean) {
  // A null bytes pointer is allowed only with a count of 0, which yields an empty string; the
  // allocator and the final flag are not used.
  if (numBytes < 0 || (!bytes && numBytes > 0)) return nullptr;
  try {
    std::u16string units;
    if (!tdecf::Decode(bytes, numBytes, encoding, units)) return nullptr;
    return tdecf::NewString(std::move(units));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* chars, CFIndex numChars) {
  if (numChars < 0 || (!chars && numChars > 0)) return nullptr;
  try {
    return tdecf::NewString(std::u16string(chars, chars + numChars));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

CFStringRef CFStringCreateCopy(CFAllocatorRef, CFStringRef str) {
  auto* s = Str(str);
  if (!s) return nullptr;
  // An immutable string cannot change, so the copy is the same object retained; a mutable source
  // gets a new immutable string holding its current text.
  if (!s->isMutable) return static_cast<CFStringRef>(CFRetain(str));
  return tdecf::NewString(s->text);
}

// The capacity hint is not used.
CFMutableStringRef CFStringCreateMutable(CFAllocatorRef, CFIndex) {
  return new __CFString(std::u16string(), true);
}

CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef, CFIndex, CFStringRef str) {
  auto* s = Str(str);
  if (!s) return nullptr;
  return new __CFString(s->text, true);
}

CFIndex CFStringGetLength(CFStringRef str) {
  auto* s = Str(str);
  return s ? CFIndex(s->text.size()) : 0;
}

UniChar CFStringGetCharacterAtIndex(CFStringRef str, CFIndex idx) {
  auto* s = Str(str);
  // An out-of-range index returns 0, which cannot be told apart from a real NUL unit.
  if (!s || idx < 0 || size_t(idx) >= s->text.size()) return 0;
  return s->text[size_t(idx)];
}

void CFStringGetCharacters(CFStringRef str, CFRange range, UniChar* buffer) {
  auto* s = Str(str);
  // An out-of-range request copies nothing and leaves buffer untouched; location 3 with length 4
  // on a 6-unit string is rejected.
  if (!s || !buffer || range.location < 0 || range.length < 0 ||
      size_t(range.location + range.length) > s->text.size())
    return;
  std::copy_n(s->text.begin() + range.location, range.length, buffer);
}

Boolean CFStringGetCString(CFStringRef str, char* buffer, CFIndex bufferSize,
                           CFStringEncoding encoding) {
  auto* s = Str(str);
  if (!s || !buffer || bufferSize <= 0) return false;
  std::string bytes;
  if (!tdecf::Encode(s->text, encoding, bytes)) return false;
  // The buffer needs room for the bytes plus a NUL, so a 5-byte result requires bufferSize of at
  // least 6; when the result does not fit, nothing is written.
  if (CFIndex(bytes.size()) + 1 > bufferSize) return false;
  std::memcpy(buffer, bytes.data(), bytes.size());
  buffer[bytes.size()] = '\0';
  return true;
}

// Never offers a direct pointer, so callers must copy with CFStringGetCString.
const char* CFStringGetCStringPtr(CFStringRef, CFStringEncoding) { return nullptr; }

// Bound per UTF-16 unit: 3 bytes for UTF-8, 2 for UTF-16 and 1 for any other encoding; no room for
// a terminating NUL is included.
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding) {
  switch (encoding) {
    case kCFStringEncodingUTF8:
      return length * 3;
    case kCFStringEncodingUTF16:
      return length * 2;
    default:
      return length;
  }
}

// Works on copies because case folding rewrites them; only ASCII A to Z fold, and the order
// follows raw UTF-16 unit values rather than a locale.
CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFStringCompareFlags options) {
  std::u16string x = tdecf::StringUnits(a), y = tdecf::StringUnits(b);
  if (options & kCFCompareCaseInsensitive) {
    auto fold = [](char16_t& c) {
      if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    };
    std::for_each(x.begin(), x.end(), fold);
    std::for_each(y.begin(), y.end(), fold);
  }
  int c = x.compare(y);
  return c < 0 ? kCFCompareLessThan : c > 0 ? kCFCompareGreaterThan : kCFCompareEqualTo;
}

Boolean CFStringHasPrefix(CFStringRef str, CFStringRef prefix) {
  const auto& s = tdecf::StringUnits(str);
  const auto& p = tdecf::StringUnits(prefix);
  // Checking the size first keeps compare in range; an empty prefix always matches, even for a
  // null string.
  return s.size() >= p.size() && s.compare(0, p.size(), p) == 0;
}

Boolean CFStringHasSuffix(CFStringRef str, CFStringRef suffix) {
  const auto& s = tdecf::StringUnits(str);
  const auto& p = tdecf::StringUnits(suffix);
  return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

void CFStringAppend(CFMutableStringRef str, CFStringRef appended) {
  auto* s = Str(str);
  // Does nothing for a null or immutable target; a null appended string adds nothing.
  if (s && s->isMutable) s->text += tdecf::StringUnits(appended);
}

void CFStringAppendCString(CFMutableStringRef str, const char* cStr, CFStringEncoding encoding) {
  auto* s = Str(str);
  // units is appended only when decoding succeeds, so a failure leaves the string unchanged.
  if (!s || !s->isMutable || !cStr) return;
  std::u16string units;
  if (tdecf::Decode(reinterpret_cast<const UInt8*>(cStr), CFIndex(std::strlen(cStr)), encoding,
                    units))
    s->text += units;
}

void CFStringAppendCharacters(CFMutableStringRef str, const UniChar* chars, CFIndex numChars) {
  auto* s = Str(str);
  if (s && s->isMutable && chars && numChars > 0) s->text.append(chars, chars + numChars);
}

}  // extern "C"
