// The Qt side of a Window: its main window, which asks the window before it closes, and the
// content area, which follows the lock layout and draws the backdrop.
#include "gui/detail/WindowWidget.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>

#include "gui/PushButton.h"
#include "gui/Window.h"
#include "gui/detail/DesignLook.h"
#include "gui/detail/Dispatch.h"

namespace fw {

void ContentArea::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  owner_.ApplyLocks();
}

void ContentArea::paintEvent(QPaintEvent* e) {
  QWidget::paintEvent(e);
  if (!backdrop.isNull()) {
    QPainter p(this);
    p.drawPixmap(0, 0, backdrop);
  }
}

WindowWidget::WindowWidget(Window& owner) : owner_(owner), content_(new ContentArea(owner, this)) {
  setCentralWidget(content_);
  setAttribute(Qt::WA_DeleteOnClose, false);
  GiveDesignLook(*this);
}

void WindowWidget::ReleaseNativeWindow() {
  hide();
  destroy();
}

void WindowWidget::closeEvent(QCloseEvent* e) {
  if (closingByProgram) {
    e->accept();
    return;
  }
  bool closed = false;
  Dispatch([&] { closed = owner_.CloseRequested(false); });
  if (closed)
    e->accept();
  else
    e->ignore();
}

void WindowWidget::changeEvent(QEvent* e) {
  static quint64 activations = 0;
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
    activatedAt = ++activations;
    // A click on a window under a window-modal one makes the toolkit focus the window clicked
    // (it asks no window manager when the focused window is its own transient), and it hands
    // the focus back only to an application-modal window: the modal window takes it back here,
    // so that its keys (Esc) still reach it.
    if (modalChild && modalChild->isVisible()) modalChild->activateWindow();
  }
  QMainWindow::changeEvent(e);
}

void WindowWidget::keyPressEvent(QKeyEvent* e) {
  // Escape pushes the window's cancel button.
  if (e->key() == Qt::Key_Escape) {
    for (auto& c : owner_.Controls()) {
      auto* b = dynamic_cast<PushButton*>(c.get());
      if (b && b->Cancel() && b->Enabled()) {
        Dispatch([b] { b->Push(); });
        return;
      }
    }
  }
  QMainWindow::keyPressEvent(e);
}

}  // namespace fw
