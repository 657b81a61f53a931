/*
 * Implements the language's string functions over UTF-8 bytes. Character positions are found by
 * stepping sequence lengths from the start of the text (SeqLen, ByteOffset, CharIndex), so each
 * position lookup costs time linear in the text. InStr, Replace, ReplaceAll and Split all search
 * through FindFolded, which compares bytes with ASCII letters folded to lower case. Val and Str
 * read and write numbers with a point as the decimal mark, whatever the process locale is.
 */
#include "runtime/Strings.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Byte length of the UTF-8 sequence that starts with b; stray bytes count as one character.
size_t SeqLen(unsigned char b) {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  // A continuation byte (10xxxxxx) or a byte above 0xF7 ends up here, so malformed text is still
  // walked one byte at a time and every loop that steps with SeqLen always advances.
  return 1;
}

// Byte offset of character index i (0-based), or s.size() past the end.
size_t ByteOffset(std::string_view s, int i) {
  size_t pos = 0;
  while (i > 0 && pos < s.size()) {
    pos += SeqLen(static_cast<unsigned char>(s[pos]));
    --i;
  }
  // A lead byte near the end can push pos past the text, as a lone 0xE0 as the last byte does, so
  // the result is clamped and substr never gets an offset beyond s.size().
  return pos < s.size() ? pos : s.size();
}

// Counts the sequences that start before bytePos; Len passes s.size() to count them all.
int CharIndex(std::string_view s, size_t bytePos) {
  int n = 0;
  for (size_t p = 0; p < bytePos && p < s.size(); p += SeqLen(static_cast<unsigned char>(s[p])))
    ++n;
  return n;
}

size_t FindFolded(std::string_view s, std::string_view find, size_t from) {
  if (find.empty()) return from <= s.size() ? from : std::string_view::npos;
  // The scan moves byte by byte and folds only ASCII letters, so every other byte must match
  // exactly.
  for (size_t i = from; i + find.size() <= s.size(); ++i) {
    size_t k = 0;
    while (k < find.size() && Fold(s[i + k]) == Fold(find[k])) ++k;
    if (k == find.size()) return i;
  }
  return std::string_view::npos;
}

}  // namespace

int Len(std::string_view s) { return CharIndex(s, s.size()); }

// For example, Mid("héllo", 2, 2) gives b = 1 and then steps two characters (2 + 1 bytes) to e =
// 4, giving "él".
String Mid(std::string_view s, int start, int count) {
  if (start < 1) start = 1;
  size_t b = ByteOffset(s, start - 1);
  if (count < 0) return String(s.substr(b));
  size_t e = b + ByteOffset(s.substr(b), count);
  return String(s.substr(b, e - b));
}

String Left(std::string_view s, int count) { return count <= 0 ? String() : Mid(s, 1, count); }

String Right(std::string_view s, int count) {
  int n = Len(s);
  if (count <= 0) return String();
  // For example, Right("abcde", 2) has n = 5, so it reads Mid from position 4 and gives "de".
  return count >= n ? String(s) : Mid(s, n - count + 1);
}

int InStr(std::string_view s, std::string_view find) { return InStr(1, s, find); }

int InStr(int start, std::string_view s, std::string_view find) {
  if (start < 1) start = 1;
  if (find.empty()) return 0;
  // The start position is turned into a byte offset, and the byte offset of the match is turned
  // back into a 1-based character position. For example, InStr("héllo", "L") matches at byte 3,
  // and CharIndex gives 2, so the result is 3.
  size_t from = ByteOffset(s, start - 1);
  size_t at = FindFolded(s, find, from);
  return at == std::string_view::npos ? 0 : CharIndex(s, at) + 1;
}

String Replace(std::string_view s, std::string_view oldText, std::string_view newText) {
  if (oldText.empty()) return String(s);
  size_t at = FindFolded(s, oldText, 0);
  if (at == std::string_view::npos) return String(s);
  // Only the first match is replaced; the text before and after it is kept byte for byte.
  return String(s.substr(0, at)) + String(newText) + String(s.substr(at + oldText.size()));
}

String ReplaceAll(std::string_view s, std::string_view oldText, std::string_view newText) {
  if (oldText.empty()) return String(s);
  String out;
  size_t from = 0;
  for (size_t at; (at = FindFolded(s, oldText, from)) != std::string_view::npos;) {
    out += s.substr(from, at - from);
    out += newText;
    // Searching resumes in s after the replaced text and never inside newText, so a newText that
    // contains oldText cannot loop. For example, "aaa" with "aa" gets one replacement and keeps
    // the last "a".
    from = at + oldText.size();
  }
  out += s.substr(from);
  return out;
}

std::vector<String> Split(std::string_view s, std::string_view delimiter) {
  std::vector<String> out;
  if (s.empty()) return out;
  // An empty delimiter splits the text into its single characters.
  if (delimiter.empty()) {
    for (size_t p = 0; p < s.size();) {
      size_t n = SeqLen(static_cast<unsigned char>(s[p]));
      out.emplace_back(s.substr(p, n));
      p += n;
    }
    return out;
  }
  size_t from = 0;
  for (size_t at; (at = FindFolded(s, delimiter, from)) != std::string_view::npos;) {
    out.emplace_back(s.substr(from, at - from));
    from = at + delimiter.size();
  }
  // The last piece is always added, so a trailing delimiter gives an empty last piece: "a,b,"
  // split on "," gives "a", "b" and "".
  out.emplace_back(s.substr(from));
  return out;
}

String Join(const std::vector<String>& pieces, std::string_view delimiter) {
  String out;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i) out += delimiter;
    out += pieces[i];
  }
  return out;
}

double Val(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  // "&h" or "&H" after leading blanks reads the rest as hexadecimal; strtoll stops at the first
  // non-hex character.
  if (i + 1 < s.size() && s[i] == '&' && (s[i + 1] == 'h' || s[i + 1] == 'H')) {
    String hex(s.substr(i + 2));
    return double(std::strtoll(hex.c_str(), nullptr, 16));
  }
  // Only the number's own characters: no hex floats, infinities or NaN from strtod.
  size_t e = i;
  if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
  size_t digitsStart = e;
  while (e < s.size() && s[e] >= '0' && s[e] <= '9') ++e;
  if (e < s.size() && s[e] == '.') {
    ++e;
    while (e < s.size() && s[e] >= '0' && s[e] <= '9') ++e;
  }
  // No digits, or a lone point, means no number, so "-", "." and "+.x" all give 0.
  if (e == digitsStart || (e == digitsStart + 1 && s[digitsStart] == '.')) return 0;
  if (e < s.size() && (s[e] == 'e' || s[e] == 'E')) {
    size_t x = e + 1;
    if (x < s.size() && (s[x] == '+' || s[x] == '-')) ++x;
    // An exponent counts only when a digit follows it, so "2e" reads as 2 and "3e+" reads as 3.
    if (x < s.size() && s[x] >= '0' && s[x] <= '9') {
      while (x < s.size() && s[x] >= '0' && s[x] <= '9') ++x;
      e = x;
    }
  }
  String num(s.substr(i, e - i));
  // The toolkit sets the process's locale from the user's, and a German one would make strtod
  // stop at the point.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return strtod_l(num.c_str(), nullptr, c);
}

String Str(double value) {
  // to_chars writes as printf would in the C locale, whatever the process's.
  char buf[64];
  // Whole values below 1e15 in size print in fixed form with no fraction; any other value uses
  // general form with 7 significant digits, so 3.5 gives "3.5" and 1e20 gives "1e+20".
  const bool whole = std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15;
  const auto written =
      whole ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 0)
            : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
  return String(buf, written.ptr);
}

// Encodes the code into 1 to 4 bytes; for example, 0xE9 becomes 0xC3 0xA9.
String Chr(uint32_t c) {
  String out;
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
  return out;
}

std::vector<uint32_t> CodePoints(std::string_view s) {
  std::vector<uint32_t> out;
  for (size_t p = 0; p < s.size();) {
    auto b = static_cast<unsigned char>(s[p]);
    size_t n = SeqLen(b);
    // A sequence cut off by the end of the text is given out as its lead byte alone.
    if (p + n > s.size()) n = 1;
    uint32_t c = b;
    if (n == 2) c = b & 0x1F;
    if (n == 3) c = b & 0x0F;
    if (n == 4) c = b & 0x07;
    bool ok = true;
    for (size_t k = 1; k < n; ++k) {
      auto cb = static_cast<unsigned char>(s[p + k]);
      if ((cb & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (cb & 0x3F);
    }
    // A sequence whose following byte is not a continuation byte is also given out as its lead
    // byte alone, and the next byte is then read afresh as a new start.
    if (!ok) {
      c = b;
      n = 1;
    }
    out.push_back(c);
    p += n;
  }
  return out;
}

uint32_t Asc(std::string_view s) {
  // Only the first 4 bytes are decoded, which is enough for one sequence.
  auto cps = CodePoints(s.substr(0, std::min<size_t>(s.size(), 4)));
  return cps.empty() ? 0 : cps.front();
}

String Uppercase(std::string_view s) {
  String out(s);
  // Only ASCII letters change; every other byte, including the bytes of multi-byte characters,
  // stays as it is.
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

bool StrEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}
