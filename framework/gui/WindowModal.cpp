// Showing a window modal within another: a loop of its own that runs until the window closes.
#include <QEventLoop>
#include <QPointer>
#include <QWindow>

#include "gui/Window.h"
#include "gui/detail/ModalWait.h"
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
  // Modal within the parent, without handing it the widget: each window owns its own.  The
  // window manager reads the owner (WM_TRANSIENT_FOR) and the modal state once, as it takes the
  // window in, and the toolkit blocks the parent only as a modal window shows.  A window built
  // in the handler that shows it here has not been on the screen yet and goes on it once, modal;
  // one that already shows (built outside the event loop) shows again with a new window-system
  // window: hiding and mapping the same one again races the window manager's own withdrawing of
  // it, which wipes the state it was given.
  parent.widget_->winId();
  QWindow* owner = parent.widget_->windowHandle();
  QWindow* own = widget_->windowHandle();
  const bool ready = widget_->isVisible() && own && own->modality() == Qt::WindowModal &&
                     own->transientParent() == owner;
  if (!ready) {
    if (widget_->testAttribute(Qt::WA_WState_Created)) widget_->ReleaseNativeWindow();
    // Placed over its owner afresh: not every window manager centres a modal window there
    // (xfwm4 centres it on the screen), and a place given when the window first showed on its
    // own would only pin it elsewhere.
    widget_->setAttribute(Qt::WA_Moved, false);
    placed_ = false;
    ApplyFrame();
    widget_->setWindowModality(Qt::WindowModal);
    SizeAndPlace(&parent);
    widget_->winId();
    widget_->windowHandle()->setModality(Qt::WindowModal);
    widget_->windowHandle()->setTransientParent(owner);
  }
  // An exception that ends the wait, the showing included, is the caller's.
  fw::ModalWait wait;
  ShowOver(&parent);
  if (!closed_) {
    auto* end = new ModalEnd(wait.Loop());
    widget_->installEventFilter(end);
    QObject::connect(widget_, &QObject::destroyed, &wait.Loop(), &QEventLoop::quit);
    QPointer<fw::WindowWidget> within = parent.widget_;
    within->modalChild = widget_;
    // Either window may be destroyed while the loop runs: nothing here touches this one
    // afterwards, and the parent only through its guard.
    wait.Exec();
    if (within) within->modalChild = nullptr;
  }
  wait.RethrowFailure();
}
