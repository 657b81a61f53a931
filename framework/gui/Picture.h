// Pictures and drawing.  A Picture is a runtime object, so one picture can be shared (kept by
// a resource accessor, set as several backdrops, stored in a Dictionary).
#pragma once

#include <functional>
#include <memory>

#include "runtime/Color.h"
#include "runtime/Object.h"
#include "runtime/Strings.h"

class QImage;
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

class Picture : public rt::Object {
 public:
  // A new transparent picture; width and height from 1 to 32767.
  Picture(int width, int height);
  ~Picture() override;
  std::string ClassName() const override { return "Picture"; }

  int Width() const;
  int Height() const;
  // Draws into the picture.  The Graphics belongs to the picture.
  ::Graphics& Graphics();
  // Colour of one pixel, &hRRGGBB.
  Color Pixel(int x, int y) const;
  bool Save(const String& path) const;

  // Opens a picture file of the program's resource folder; Nil when it does not open.
  static rt::Ref<Picture> _OpenFromApp(const String& fileName);
  // Tests watch the files that _OpenFromApp opens.
  static void SetOpenObserver(std::function<void(const String& fileName)> observer);

  const QImage& _Image() const { return *image_; }

 private:
  explicit Picture(std::unique_ptr<QImage> image);
  void EndDrawing();
  std::unique_ptr<QImage> image_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<::Graphics> graphics_;
};
