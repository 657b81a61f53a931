// Composing a message picture: the text's glyphs drawn side by side on a new picture.
#include "preview/GlyphRun.h"
#include "preview/MessageLayout.h"
#include "preview/Preview.h"

namespace {

rt::Ref<Picture> Compose(preview::GlyphFont font, const String& text) {
  const preview::GlyphRun run(font, text);
  auto picture = rt::New<Picture>(run.Width(), preview::kGlyphHeight);
  run.Draw(picture->Graphics(), 0, 0);
  return picture;
}

}  // namespace

rt::Ref<Picture> Preview::makeMsgImageBigFont(const String& text) {
  return Compose(preview::GlyphFont::Big, text);
}

rt::Ref<Picture> Preview::makeMsgImageSmallFont(const String& text) {
  return Compose(preview::GlyphFont::Small, text);
}
