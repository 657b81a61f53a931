#include "MessageLayout.h"

#include <algorithm>

#include "sign/RowLimit.h"

namespace preview {

namespace {

// Calls fn(ch, x) for each character whose cell starts inside the picture; returns the width
// of all cells, stopping the sum once it passes the cap so that it cannot overflow.
template <class Fn>
int WalkCells(GlyphFont font, std::string_view text, Fn&& fn) {
  int x = 0;
  const int n = Len(text);
  for (int i = 1; i <= n && x < kMaxPictureWidth; ++i) {
    String ch = Mid(text, i, 1);
    const int w = CellWidth(font, ch);
    fn(std::move(ch), x);
    x += w;
  }
  return std::min(x, kMaxPictureWidth);
}

}  // namespace

int CellWidth(GlyphFont font, std::string_view ch) {
  if (font == GlyphFont::Big) return kBigCellWidth;
  return sign::IsWideCharacter(ch) ? kWideCellWidth : kSmallCellWidth;
}

std::vector<GlyphCell> LayoutMessage(GlyphFont font, std::string_view text) {
  std::vector<GlyphCell> cells;
  WalkCells(font, text, [&](String ch, int x) { cells.push_back({std::move(ch), x}); });
  return cells;
}

int MessagePictureWidth(GlyphFont font, std::string_view text) {
  return WalkCells(font, text, [](const String&, int) {});
}

}  // namespace preview
