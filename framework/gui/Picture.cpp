/*
 * Pictures keep a premultiplied ARGB QImage. Graphics() makes a QPainter and a Graphics on its
 * first call and keeps them until the picture is destroyed. Pixel ends that painter while it reads
 * and then begins it again, so the read sees what has been drawn so far.
 */
#include "gui/Picture.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "gui/detail/Convert.h"
#include "runtime/Runtime.h"

namespace {
std::function<void(const String&)> g_openObserver;
constexpr int kMaxSide = 32767;
}  // namespace

// Sizes are clamped into 1..32767, so Picture(0, 40000) gives an image 1 wide and 32767 high.
Picture::Picture(int width, int height)
    : image_(std::make_unique<QImage>(std::clamp(width, 1, kMaxSide),
                                      std::clamp(height, 1, kMaxSide),
                                      QImage::Format_ARGB32_Premultiplied)) {
  image_->fill(Qt::transparent);
}

Picture::Picture(std::unique_ptr<QImage> image) : image_(std::move(image)) {}

Picture::~Picture() { EndDrawing(); }

// The Graphics is dropped before the painter it draws with.
void Picture::EndDrawing() {
  graphics_.reset();
  if (painter_) painter_->end();
  painter_.reset();
}

int Picture::Width() const { return image_->width(); }
int Picture::Height() const { return image_->height(); }

Graphics& Picture::Graphics() {
  if (!graphics_) {
    painter_ = std::make_unique<QPainter>(image_.get());
    graphics_ = std::make_unique<::Graphics>(painter_.get(), Width(), Height());
  }
  return *graphics_;
}

Color Picture::Pixel(int x, int y) const {
  if (painter_) painter_->end();
  QRgb p = image_->pixel(x, y);
  if (painter_) painter_->begin(image_.get());
  return Color((qRed(p) << 16) | (qGreen(p) << 8) | qBlue(p));
}

bool Picture::Save(const String& path) const { return image_->save(fw::Q(path)); }

rt::Ref<Picture> Picture::_OpenFromApp(const String& fileName) {
  if (g_openObserver) g_openObserver(fileName);
  auto path = rt::ResourceFolder() / fileName;
  auto image = std::make_unique<QImage>();
  // A file that fails to load, or loads as a null image, gives Nil. The observer has still been
  // told of it.
  if (!image->load(fw::Q(path.string())) || image->isNull()) return nullptr;
  return rt::Ref<Picture>::Adopt(new Picture(std::move(image)));
}

void Picture::SetOpenObserver(std::function<void(const String&)> observer) {
  g_openObserver = std::move(observer);
}
