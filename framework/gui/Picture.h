// Pictures.  A Picture is a runtime object, so one picture can be shared (kept by a resource
// accessor, set as several backdrops, stored in a Dictionary).
#pragma once

#include <functional>
#include <memory>

#include "gui/Graphics.h"
#include "runtime/Color.h"
#include "runtime/Object.h"
#include "runtime/Strings.h"

class QImage;
class QPainter;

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

  const QImage& NativeImage() const { return *image_; }

 private:
  explicit Picture(std::unique_ptr<QImage> image);
  void EndDrawing();
  std::unique_ptr<QImage> image_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<::Graphics> graphics_;
};
