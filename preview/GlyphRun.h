// A message text laid out in one font: the glyph picture of each character and the left edge
// of its cell, made once and drawn at any position.  Drawn at (x, y) it shows exactly what the
// message picture of that text shows there, without making the picture: the preview draws
// only the few glyphs that lie inside the display area on each of its 25 paints a second.
#pragma once

#include <string_view>
#include <vector>

#include "gui/Picture.h"
#include "preview/Playback.h"

namespace preview {

class GlyphRun {
 public:
  // Asks the font's glyph table once for every character of the text.
  GlyphRun(GlyphFont font, const String& text);

  // Width of the message picture: the sum of the cells, cut at the widest picture.
  int Width() const { return width_; }
  // Whether this run was made from that text in that font.
  bool IsOf(GlyphFont font, std::string_view text) const { return font == font_ && text == text_; }
  // False when a glyph that the text needs had not loaded: such a run is made again for the
  // next paint, so that a glyph file that opens later shows at once.
  bool Complete() const { return complete_; }

  // Draws the glyphs with the picture's top-left corner at (x, y), each cut to the picture's
  // bounds; a glyph that falls wholly outside the surface is not drawn at all.
  void Draw(Graphics& g, int x, int y) const;

 private:
  struct Glyph {
    rt::Ref<Picture> picture;
    int x;
  };
  GlyphFont font_;
  String text_;
  int width_;
  bool complete_ = true;
  std::vector<Glyph> glyphs_;
};

}  // namespace preview
