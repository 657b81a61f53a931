// The sign's dot-matrix font: one 5 x 7 dot pattern per character of the message alphabet
// (codes 32 to 90), and 7 x 7 patterns for the characters that take a wide cell in the small
// font (M, W, @, * and &).
#pragma once

#include <array>
#include <cstddef>

namespace artwork {

inline constexpr int kFirstCode = 32;
inline constexpr int kLastCode = 90;
inline constexpr int kFontRows = 7;

struct DotPattern {
  int columns = 0;
  std::array<const char*, kFontRows> rows{};  // '#' lit, '.' dark; each `columns` long

  bool Lit(int column, int row) const { return rows[static_cast<std::size_t>(row)][column] == '#'; }
};

// The 5-column pattern of the character with that code (32 to 90).
const DotPattern& NarrowPattern(int code);
// The 7-column pattern of a wide character, or nullptr when the character is not wide.
const DotPattern* WidePattern(int code);

}  // namespace artwork
