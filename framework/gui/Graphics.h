// Drawing on a picture, or on a canvas during its Paint event.
#pragma once

#include "runtime/Color.h"
#include "runtime/Object.h"
#include "runtime/Strings.h"

class QPainter;
class Picture;

class Graphics {
 public:
  // Draws on a picture, or on a painter that the framework lends during a Paint event.
  explicit Graphics(QPainter* painter, int width, int height);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Draws the picture at its own size with its top-left corner at x, y.  An empty picture
  // draws nothing.
  void DrawPicture(const Picture* picture, int x, int y);
  void DrawPicture(const rt::Ref<Picture>& picture, int x, int y) {
    DrawPicture(picture.get(), x, y);
  }
  // Draws the part of the picture at (sourceX, sourceY) of sourceWidth x sourceHeight into the
  // area at (x, y) of destWidth x destHeight, scaled when the two sizes differ.
  void DrawPicture(const Picture* picture, int x, int y, int destWidth, int destHeight, int sourceX,
                   int sourceY, int sourceWidth, int sourceHeight);
  void SetForeColor(Color c) { foreColor_ = c; }
  void FillRect(int x, int y, int w, int h);
  void DrawString(const String& text, int x, int y);

 private:
  QPainter* painter_;
  int width_, height_;
  Color foreColor_ = 0x000000;
};
