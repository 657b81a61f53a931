/*
 * Paints the sign's LED board as round, antialiased LEDs on the kLedPitch grid, and builds the
 * board-only and glyph pictures from it. PaintLedBoard asks a callback about each LED and paints
 * in three passes: dark LEDs, then the halos of lit ones, then the lit LED bodies. DarkBoard and
 * GlyphPicture both go through it; GlyphPicture maps a DotFont pattern onto LED columns and rows.
 */
#include "LedPanel.h"

#include <QPainter>
#include <QRadialGradient>

#include "DotFont.h"

namespace artwork {

namespace {

// 14 rows at the 10-pixel pitch; a 7-row pattern at two LEDs per dot fills it exactly.
constexpr int kGlyphHeight = 140;
constexpr double kLedRadius = 3.7;
// Wider than half the pitch (5), so a lit LED's halo spills into the neighbouring cells.
constexpr double kGlowRadius = 7.5;

QPointF LedCentre(const QRect& area, int column, int row) {
  return QPointF(area.left() + column * kLedPitch + kLedPitch / 2.0,
                 area.top() + row * kLedPitch + kLedPitch / 2.0);
}

void PaintDarkLed(QPainter& p, QPointF c) {
  // The gradient centre sits up and to the left of the LED, which puts a highlight on that side.
  QRadialGradient g(c - QPointF(0.8, 0.8), kLedRadius + 0.5);
  g.setColorAt(0.0, QColor(72, 40, 36));
  g.setColorAt(0.7, QColor(46, 24, 22));
  g.setColorAt(1.0, QColor(26, 14, 13));
  p.setBrush(g);
  p.drawEllipse(c, kLedRadius, kLedRadius);
}

void PaintGlow(QPainter& p, QPointF c) {
  QRadialGradient g(c, kGlowRadius);
  g.setColorAt(0.0, QColor(255, 60, 20, 150));
  g.setColorAt(0.5, QColor(255, 30, 10, 60));
  g.setColorAt(1.0, QColor(255, 20, 0, 0));
  p.setBrush(g);
  p.drawEllipse(c, kGlowRadius, kGlowRadius);
}

void PaintLitLed(QPainter& p, QPointF c) {
  QRadialGradient g(c - QPointF(0.6, 0.6), kLedRadius + 0.3);
  g.setColorAt(0.0, QColor(255, 236, 200));
  g.setColorAt(0.35, QColor(255, 120, 70));
  g.setColorAt(0.8, QColor(235, 40, 15));
  g.setColorAt(1.0, QColor(170, 20, 8));
  p.setBrush(g);
  p.drawEllipse(c, kLedRadius, kLedRadius);
}

}  // namespace

void PaintLedBoard(QPainter& painter, const QRect& area, const LitFn& lit) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.fillRect(area, QColor(14, 13, 13));
  // The clip keeps the halos of edge LEDs inside the area, so they do not spill past it.
  painter.setClipRect(area);
  // Integer division, so any strip left over beyond whole pitches stays plain board fill. For
  // example, a width of 565 gives 56 columns.
  const int columns = area.width() / kLedPitch;
  const int rows = area.height() / kLedPitch;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (!lit(c, r)) PaintDarkLed(painter, LedCentre(area, c, r));
  // Halos go in a pass of their own, after every dark LED, so a halo tints its dark neighbours;
  // the lit bodies come last, above any halo.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (lit(c, r)) PaintGlow(painter, LedCentre(area, c, r));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (lit(c, r)) PaintLitLed(painter, LedCentre(area, c, r));
  painter.restore();
}

QImage DarkBoard(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter p(&image);
  PaintLedBoard(p, image.rect(), [](int, int) { return false; });
  return image;
}

QImage GlyphPicture(int code, bool bigFont) {
  // The big font never takes a wide pattern, so M, W, @, * and & there are 5-dot patterns drawn
  // two LEDs wide.
  const DotPattern* wide = bigFont ? nullptr : WidePattern(code);
  const DotPattern& pattern = wide ? *wide : NarrowPattern(code);
  // Each dot of the pattern is two LEDs high.  The big font is two LEDs wide as well, centred
  // in its 14-LED cell; the small font is one LED wide after a dark first column, leaving the
  // gap to the next character on the right.
  const int dotWidth = bigFont ? 2 : 1;
  // 14 columns give 140 pixels. In the small font a cell is 1 dark column, then the pattern's 5 or
  // 7, then 2 gap columns: 8 or 10 in all.
  const int cellColumns = bigFont ? 14 : (wide ? 10 : 8);
  const int firstColumn = bigFont ? 2 : 1;
  QImage image(cellColumns * kLedPitch, kGlyphHeight, QImage::Format_RGB32);
  QPainter p(&image);
  PaintLedBoard(p, image.rect(), [&](int c, int r) {
    const int dc = (c - firstColumn);
    // Big font: c = 2 gives dc 0 and dot column 0; c = 11 gives dc 9 and dot column 4; c = 12
    // gives dc 10, which is past 5 × 2, so the LED is dark. Row 13 reads dot row 6.
    if (dc < 0 || dc >= pattern.columns * dotWidth) return false;
    return pattern.Lit(dc / dotWidth, r / 2);
  });
  return image;
}

}  // namespace artwork
