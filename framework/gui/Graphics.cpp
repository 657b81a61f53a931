/*
 * Draws pictures, filled rectangles and text through a QPainter it is lent. Each drawing call
 * returns without drawing when the painter is null. The colour given to SetForeColor is used by
 * fills and text.
 */
#include "gui/Graphics.h"

#include <QImage>
#include <QPainter>

#include "gui/Picture.h"
#include "gui/detail/Convert.h"

Graphics::Graphics(QPainter* painter, int width, int height)
    : painter_(painter), width_(width), height_(height) {}
Graphics::~Graphics() = default;

void Graphics::DrawPicture(const Picture* picture, int x, int y) {
  if (!picture || !painter_) return;
  painter_->drawImage(x, y, picture->NativeImage());
}

void Graphics::DrawPicture(const Picture* picture, int x, int y, int destWidth, int destHeight,
                           int sourceX, int sourceY, int sourceWidth, int sourceHeight) {
  if (!picture || !painter_) return;
  const QRect source(sourceX, sourceY, sourceWidth, sourceHeight);
  // Equal sizes take the unscaled overload. Otherwise the source is stretched: a 16x16 source
  // drawn into 32x32 is doubled.
  if (destWidth == sourceWidth && destHeight == sourceHeight)
    painter_->drawImage(QPoint(x, y), picture->NativeImage(), source);
  else
    painter_->drawImage(QRect(x, y, destWidth, destHeight), picture->NativeImage(), source);
}

void Graphics::FillRect(int x, int y, int w, int h) {
  if (painter_) painter_->fillRect(x, y, w, h, fw::QC(foreColor_));
}

void Graphics::DrawString(const String& text, int x, int y) {
  if (!painter_) return;
  // The pen is set on every call, so the text takes the current foreground colour.
  painter_->setPen(fw::QC(foreColor_));
  painter_->drawText(x, y, fw::Q(text));
}
