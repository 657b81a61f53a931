#include "gui/Canvas.h"

#include <QPainter>
#include <QWidget>

#include "gui/Picture.h"
#include "gui/detail/Dispatch.h"

namespace fw {

class CanvasWidget : public QWidget {
 public:
  Canvas* owner = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (auto bd = owner->Backdrop()) painter.drawImage(0, 0, bd->_Image());
    if (owner->Paint) {
      Graphics g(&painter, width(), height());
      Dispatch([&] { owner->Paint(*owner, g); });
    }
  }
};

}  // namespace fw

Canvas::Canvas(int index) : RectControl(new fw::CanvasWidget, index) {
  static_cast<fw::CanvasWidget*>(_Widget())->owner = this;
}

Canvas::~Canvas() = default;

rt::Ref<Picture> Canvas::Backdrop() const { return backdrop_; }

void Canvas::SetBackdrop(rt::Ref<Picture> p) {
  backdrop_ = std::move(p);
  Invalidate();
}
