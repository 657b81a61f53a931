#include "gui/Canvas.h"

#include <QPainter>
#include <QWidget>

#include "gui/Graphics.h"
#include "gui/Picture.h"
#include "gui/detail/Dispatch.h"

namespace fw {

class CanvasWidget : public QWidget {
 public:
  Canvas* owner = nullptr;

  // A backdrop without transparency that covers the whole canvas hides whatever lies behind
  // it, so the toolkit need not paint the window below the canvas first.
  void FollowBackdrop() {
    const auto bd = owner->Backdrop();
    const bool covers = bd && !bd->NativeImage().hasAlphaChannel() && bd->Width() >= width() &&
                        bd->Height() >= height();
    setAttribute(Qt::WA_OpaquePaintEvent, covers);
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    FollowBackdrop();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (auto bd = owner->Backdrop()) painter.drawImage(0, 0, bd->NativeImage());
    if (owner->Paint) {
      Graphics g(&painter, width(), height());
      Dispatch([&] { owner->Paint(*owner, g); });
    }
  }
};

}  // namespace fw

Canvas::Canvas(int index) : RectControl(new fw::CanvasWidget, index) {
  static_cast<fw::CanvasWidget*>(NativeWidget())->owner = this;
}

Canvas::~Canvas() = default;

rt::Ref<Picture> Canvas::Backdrop() const { return backdrop_; }

void Canvas::SetBackdrop(rt::Ref<Picture> p) {
  backdrop_ = std::move(p);
  static_cast<fw::CanvasWidget*>(NativeWidget())->FollowBackdrop();
  Invalidate();
}
