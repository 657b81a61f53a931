// Where the glyphs of a message text go in its message picture: 140-pixel cells in the big
// font, 80-pixel cells (100 for the wide characters) in the small font, side by side from
// the left.  The layout depends on the text alone, never on the glyph pictures.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Playback.h"
#include "runtime/Strings.h"

namespace preview {

inline constexpr int kBigCellWidth = 140;
inline constexpr int kSmallCellWidth = 80;
inline constexpr int kWideCellWidth = 100;
inline constexpr int kGlyphHeight = kDisplayHeight;
// The widest picture the framework makes; a longer message is cut at this width.
inline constexpr int kMaxPictureWidth = 32767;

// Width of the cell of one character (a one-character text) in that font.
int CellWidth(GlyphFont font, std::string_view ch);

struct GlyphCell {
  String ch;  // the character, as Mid cuts it from the text
  int x = 0;  // left edge of its cell
};

// The cells of every character that starts inside the picture, in text order.
std::vector<GlyphCell> LayoutMessage(GlyphFont font, std::string_view text);

// Width of the message picture: the sum of the cells, cut at kMaxPictureWidth.  An empty text
// has width 0 and is never composed.
int MessagePictureWidth(GlyphFont font, std::string_view text);

}  // namespace preview
