// Composing a message picture from the glyph tables.
#include "preview/ImageList.h"
#include "preview/MessageLayout.h"
#include "preview/Preview.h"

namespace {

using TableFn = rt::Ref<rt::Dictionary> (*)();

rt::Ref<Picture> Compose(preview::GlyphFont font, const String& text, TableFn glyphTable) {
  auto picture = rt::New<Picture>(preview::MessagePictureWidth(font, text), preview::kGlyphHeight);
  Graphics& g = picture->Graphics();
  for (const auto& cell : preview::LayoutMessage(font, text)) {
    // A table afresh for each character; a character without a glyph leaves its cell empty.
    const rt::Ref<rt::Dictionary> glyphs = glyphTable();
    const auto glyph = rt::Cast<Picture>(glyphs->Lookup(cell.ch, rt::Variant()).ObjectValue());
    g.DrawPicture(glyph, cell.x, 0);
  }
  return picture;
}

}  // namespace

rt::Ref<Picture> Preview::makeMsgImageBigFont(const String& text) {
  return Compose(preview::GlyphFont::Big, text, ImageList_BigFont);
}

rt::Ref<Picture> Preview::makeMsgImageSmallFont(const String& text) {
  return Compose(preview::GlyphFont::Small, text, ImageList_SmallFont);
}
