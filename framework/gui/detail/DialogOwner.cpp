// The window that a dialog belongs to, and the dialog's ties to it.
#include "gui/detail/DialogOwner.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScopeGuard>
#include <QWidget>

#include "gui/Window.h"
#include "gui/detail/ModalWait.h"
#include "gui/detail/WindowWidget.h"

namespace fw {

QWidget* DialogParent(const DialogRequest& request) {
  QWidget* parent = request.owner ? request.owner->NativeWidget() : nullptr;
  return parent && !request.owner->IsClosed() ? parent : nullptr;
}

void ExecWatched(QDialog* dialog, const std::function<void(int)>& read) {
  QPointer<QDialog> watched = dialog;
  const auto discard = qScopeGuard([&] { delete watched; });
  // The dialog takes the look of the window it belongs to, as the controls of that window do.
  dialog->setAttribute(Qt::WA_WindowPropagation);
  // Modal as QDialog::exec makes it, but in a wait of our own: an exception out of the toolkit's
  // own handling while the dialog waits (memory run out while painting it) ends the wait and
  // reaches the caller, and the dialog goes with it.
  dialog->setAttribute(Qt::WA_ShowModal, true);
  dialog->setResult(0);
  ModalWait wait;
  QObject::connect(dialog, &QDialog::finished, &wait.Loop(), &QEventLoop::quit);
  QObject::connect(dialog, &QObject::destroyed, &wait.Loop(), &QEventLoop::quit);
  dialog->show();
  if (watched && watched->isVisible()) wait.Exec(QEventLoop::DialogExec);
  wait.RethrowFailure();
  if (watched) read(watched->result());
}

// The program's window that a dialog belongs to: the active one (or the one under the active
// dialog), else the one that was active last, else the newest that shows.  Right after a file
// dialog has gone no window is active until the desktop activates one again.
::Window* AskingWindow() {
  for (QWidget* w = QApplication::activeWindow(); w;
       w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
    auto* ww = dynamic_cast<WindowWidget*>(w);
    if (ww && !ww->owner().IsClosed()) return &ww->owner();
  }
  ::Window* chosen = nullptr;
  quint64 latest = 0;
  for (::Window* w : ::Window::OpenWindows()) {
    if (!w->NativeWidget()->isVisible()) continue;
    if (!chosen || w->NativeWidget()->activatedAt >= latest) {
      chosen = w;
      latest = w->NativeWidget()->activatedAt;
    }
  }
  return chosen;
}

}  // namespace fw
