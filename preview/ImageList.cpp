#include "preview/ImageList.h"

#include "preview/PictureResources.h"

namespace {

// The keys, made once: the one-character strings of codes 32 to 90.
const std::array<rt::Variant, preview::kGlyphCount>& Keys() {
  static const auto keys = [] {
    std::array<rt::Variant, preview::kGlyphCount> k;
    for (int i = 0; i < preview::kGlyphCount; ++i)
      k[size_t(i)] = rt::Variant(String(1, char(preview::kFirstGlyphCode + i)));
    return k;
  }();
  return keys;
}

// Every accessor of the font is asked, in code order, so that the first table loads the whole
// font; a glyph that did not load is stored as it came, Nil.
rt::Ref<rt::Dictionary> BuildTable(
    const std::array<preview::PictureAccessor, preview::kGlyphCount>& glyphs) {
  auto table = rt::New<rt::Dictionary>();
  const auto& keys = Keys();
  for (int i = 0; i < preview::kGlyphCount; ++i)
    table->Value(keys[size_t(i)], rt::Variant(glyphs[size_t(i)]()));
  return table;
}

}  // namespace

rt::Ref<rt::Dictionary> ImageList_BigFont() { return BuildTable(preview::BigFontGlyphs()); }

rt::Ref<rt::Dictionary> ImageList_SmallFont() { return BuildTable(preview::SmallFontGlyphs()); }
