// Showing a window modal within another: a loop of its own that runs until the window closes.
#include <QEventLoop>
#include <QWindow>

#include "gui/Window.h"
#include "gui/detail/WindowWidget.h"

namespace {
// Ends a modal loop once its window hides (closing hides it first) or goes away.
class ModalEnd : public QObject {
 public:
  explicit ModalEnd(QEventLoop& loop) : QObject(&loop), loop_(loop) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Hide) loop_.quit();
    return false;
  }

 private:
  QEventLoop& loop_;
};
}  // namespace

void Window::ShowModalWithin(Window& parent) {
  // Modal within the parent, without handing it the widget: each window owns its own.
  widget_->setWindowModality(Qt::WindowModal);
  widget_->winId();
  parent.widget_->winId();
  widget_->windowHandle()->setTransientParent(parent.widget_->windowHandle());
  Show();
  if (closed_) return;
  QEventLoop loop;
  auto* end = new ModalEnd(loop);
  widget_->installEventFilter(end);
  QObject::connect(widget_, &QObject::destroyed, &loop, &QEventLoop::quit);
  // The window may be destroyed while the loop runs: nothing here touches it afterwards.
  loop.exec();
}
