// Names for the cases of parameterised tests.  A case's name must be the same in every build
// and say which case it is (CTest lists each case by it), and GoogleTest takes only letters,
// digits and underscores in it.
#pragma once

#include <string>
#include <string_view>

namespace casenames {

// `text` as a piece of a case's name: ASCII letters and digits as they are, every other byte as
// "x" and its two hex digits ("MW@" gives "MWx40"), and the empty text as "Empty".
inline std::string Piece(std::string_view text) {
  if (text.empty()) return "Empty";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      out += ch;
    } else {
      out += 'x';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

}  // namespace casenames
