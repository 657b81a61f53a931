/*
 * Paints the preview's sign housing, the word mark and the program icon with QPainter onto
 * fixed-size images. SignBody draws in layers from back to front: wall, posts, housing, brand
 * plate, bezel, a dark LED board and then screws. The board is painted by PaintLedBoard, so glyph
 * pictures placed over kDisplay match it LED for LED. BrandFont and DotEmblem are shared by the
 * pictures.
 */
#include "SignArtwork.h"

#include <QFont>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "LedPanel.h"

namespace artwork {

namespace {

// 560 × 140 is 56 × 14 LEDs at the 10-pixel pitch; this must match the display area that
// SignArtwork.h gives.
const QRect kDisplay(20, 80, 560, 140);

// A clean sans-serif that Debian ships; the platform's default sans otherwise.
QFont BrandFont(int pixelSize, int weight) {
  // A default QFont remains if none of the listed families is installed.
  QFont f;
  // The first family found, in list order, is used.
  for (const char* family : {"URW Gothic", "DejaVu Sans", "Nimbus Sans"}) {
    if (QFontDatabase::hasFamily(family)) {
      f = QFont(family);
      break;
    }
  }
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(pixelSize);
  f.setWeight(QFont::Weight(weight));
  return f;
}

void Screw(QPainter& p, QPointF c) {
  QRadialGradient g(c - QPointF(1.5, 1.5), 5);
  g.setColorAt(0, QColor(200, 204, 210));
  g.setColorAt(1, QColor(90, 94, 100));
  p.setBrush(g);
  p.setPen(QPen(QColor(40, 42, 46), 0.8));
  p.drawEllipse(c, 4.2, 4.2);
  p.setPen(QPen(QColor(60, 62, 66), 1.2));
  p.drawLine(c + QPointF(-2.5, 1.5), c + QPointF(2.5, -1.5));
}

// A small square of dots, the mark beside the word.
void DotEmblem(QPainter& p, QRectF box) {
  static const char* kRows[] = {"#####", "..#..", "..#..", "..#..", "..#.."};
  // The pitch comes from the width alone, so a square box is expected. An 18-pixel box gives a
  // pitch of 3.6 and dots of radius about 1.37.
  const double pitch = box.width() / 5.0;
  p.setPen(Qt::NoPen);
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 5; ++c) {
      const QPointF centre(box.left() + (c + 0.5) * pitch, box.top() + (r + 0.5) * pitch);
      const bool lit = kRows[r][c] == '#';
      // Dark dots use the same red at alpha 55, so the whole grid shows faintly behind the lit
      // ones.
      p.setBrush(lit ? QColor(226, 38, 24) : QColor(226, 38, 24, 55));
      p.drawEllipse(centre, pitch * 0.38, pitch * 0.38);
    }
  }
}

}  // namespace

QImage SignBody() {
  QImage image(605, 390, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);

  // A light wall behind the sign, so the window's own buttons and red message line read well.
  QLinearGradient wall(0, 0, 0, 390);
  wall.setColorAt(0, QColor(226, 229, 233));
  wall.setColorAt(1, QColor(192, 197, 204));
  p.fillRect(image.rect(), wall);

  // Two posts under the housing and their shadow on the floor line.
  p.setPen(Qt::NoPen);
  for (int x : {118, 467}) {
    QLinearGradient post(x, 0, x + 20, 0);
    post.setColorAt(0, QColor(70, 74, 80));
    post.setColorAt(0.4, QColor(120, 125, 132));
    post.setColorAt(1, QColor(60, 63, 68));
    p.setBrush(post);
    p.drawRect(QRectF(x, 236, 20, 62));
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(QRectF(x - 16, 294, 52, 9));
  }

  // The housing: a dark case with a soft highlight along its top edge.
  const QRectF housing(6, 38, 593, 202);
  p.setBrush(QColor(0, 0, 0, 50));
  // A translucent copy of the housing, 4 pixels lower, is drawn first; the case then covers it,
  // and only its lower edge shows as a shadow.
  p.drawRoundedRect(housing.translated(0, 4), 14, 14);
  QLinearGradient caseGrad(0, housing.top(), 0, housing.bottom());
  caseGrad.setColorAt(0, QColor(66, 70, 77));
  caseGrad.setColorAt(0.12, QColor(44, 47, 52));
  caseGrad.setColorAt(1, QColor(22, 24, 27));
  p.setBrush(caseGrad);
  p.setPen(QPen(QColor(16, 17, 19), 1.5));
  p.drawRoundedRect(housing, 14, 14);
  p.setPen(QPen(QColor(255, 255, 255, 40), 1));
  p.drawLine(QPointF(20, 40.5), QPointF(585, 40.5));

  // Brand plate above the display.
  p.setPen(QColor(196, 200, 206));
  p.setFont(BrandFont(15, QFont::DemiBold));
  p.drawText(QRectF(0, 46, 605, 26), Qt::AlignCenter, "T A R R O W I C K");
  DotEmblem(p, QRectF(40, 50, 18, 18));
  DotEmblem(p, QRectF(547, 50, 18, 18));

  // Black bezel, then the dark board that shows while no message plays.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(4, 4, 5));
  // The bezel reaches 6 pixels past the display on each side.
  p.drawRoundedRect(QRectF(kDisplay).adjusted(-6, -6, 6, 6), 4, 4);
  // A callback that is never lit gives the empty board.
  PaintLedBoard(p, kDisplay, [](int, int) { return false; });
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 255, 255, 28), 1));
  p.drawRoundedRect(QRectF(kDisplay).adjusted(-6.5, -6.5, 6.5, 6.5), 4, 4);

  // The screws sit inside the housing's corners, which span x 6 to 599 and y 38 to 240.
  for (QPointF c : {QPointF(20, 56), QPointF(585, 56), QPointF(20, 229), QPointF(585, 229)})
    Screw(p, c);
  return image;
}

QImage WordMark() {
  QImage image(500, 124, QImage::Format_ARGB32_Premultiplied);
  // An ARGB image's pixels start undefined, so it is cleared to transparent before painting.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  DotEmblem(p, QRectF(14, 22, 80, 80));

  QFont word = BrandFont(70, QFont::Bold);
  p.setFont(word);
  p.setPen(QColor(38, 41, 46));
  p.drawText(QRectF(112, 6, 384, 86), Qt::AlignLeft | Qt::AlignVCenter, "Tarrowick");

  p.setFont(BrandFont(15, QFont::Medium));
  p.setPen(QColor(120, 124, 130));
  p.drawText(QRectF(116, 90, 380, 22), Qt::AlignLeft | Qt::AlignVCenter,
             "L E D   D I S P L A Y   S Y S T E M S");
  return image;
}

QImage AppIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Size 32: margin 2, board 28 × 28 with corner radius 4, and the emblem inset by 4 on each side
  // into a 20-pixel box, which gives a 4-pixel dot pitch.
  const double margin = size / 16.0;
  const QRectF board(margin, margin, size - 2 * margin, size - 2 * margin);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(4, 4, 5));
  p.drawRoundedRect(board, size / 8.0, size / 8.0);
  DotEmblem(p, board.adjusted(size / 8.0, size / 8.0, -size / 8.0, -size / 8.0));
  return image;
}

}  // namespace artwork
