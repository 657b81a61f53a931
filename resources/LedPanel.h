// Drawing of the sign's LED panel: a dark board with round LEDs on a 10-pixel pitch, lit or
// dark.  The display area (560 x 140) holds 56 x 14 LEDs; every glyph picture is a piece of the
// same board, so glyphs side by side and the empty board meet without a seam.
#pragma once

#include <QImage>
#include <QRect>
#include <functional>

class QPainter;

namespace artwork {

inline constexpr int kLedPitch = 10;

// Which LED, counted from the area's top-left LED, is lit.
using LitFn = std::function<bool(int column, int row)>;

// Paints the board and its LEDs over the area (whose size is a multiple of the pitch).
void PaintLedBoard(QPainter& painter, const QRect& area, const LitFn& lit);

// A picture of the board alone, every LED dark.
QImage DarkBoard(int width, int height);

// The glyph picture of the character with that code: 140 x 140 in the big font; 80 x 140, or
// 100 x 140 for the wide characters, in the small font.
QImage GlyphPicture(int code, bool bigFont);

}  // namespace artwork
