#include "preview/GlyphRun.h"

#include <algorithm>

#include "preview/ImageList.h"
#include "preview/MessageLayout.h"

namespace preview {

GlyphRun::GlyphRun(GlyphFont font, const String& text)
    : font_(font), text_(text), width_(MessagePictureWidth(font, text)) {
  const rt::Ref<rt::Dictionary> table =
      font == GlyphFont::Big ? ImageList_BigFont() : ImageList_SmallFont();
  for (auto& cell : LayoutMessage(font, text)) {
    // A character without a glyph leaves its cell empty; one whose glyph did not load, too,
    // until it loads.
    if (!table->HasKey(cell.ch)) continue;
    auto picture = rt::Cast<Picture>(table->Value(cell.ch).ObjectValue());
    if (!picture) {
      complete_ = false;
      continue;
    }
    glyphs_.push_back({std::move(picture), cell.x});
  }
}

void GlyphRun::Draw(Graphics& g, int x, int y) const {
  for (const Glyph& glyph : glyphs_) {
    // What reaches beyond the picture's right or bottom edge is cut off.
    const int w = std::min(glyph.picture->Width(), width_ - glyph.x);
    const int h = std::min(glyph.picture->Height(), kGlyphHeight);
    const int left = x + glyph.x;
    if (left >= g.Width() || left + w <= 0 || y >= g.Height() || y + h <= 0) continue;
    g.DrawPicture(glyph.picture.get(), left, y, w, h, 0, 0, w, h);
  }
}

}  // namespace preview
