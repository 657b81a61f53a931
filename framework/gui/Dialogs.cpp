#include "gui/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "gui/Window.h"
#include "gui/detail/Convert.h"
#include "gui/detail/WindowWidget.h"

namespace fw {
DialogAnswer RunFileDialog(const DialogRequest& request);

QWidget* DialogParent(const DialogRequest& request) {
  QWidget* parent = request.owner ? request.owner->_Widget() : nullptr;
  return parent && !request.owner->IsClosed() ? parent : nullptr;
}

void PrepareDialog(QWidget& dialog) {
  // The dialog takes the look of the window it belongs to, as the controls of that window do.
  dialog.setAttribute(Qt::WA_WindowPropagation);
}
}  // namespace fw

namespace {

// A message box settles its size only as it shows, after the toolkit has placed it by its
// earlier size; it is centred on its window again once the size is known.
class CentredMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* e) override {
    QMessageBox::showEvent(e);
    if (!parentWidget()) return;
    QRect frame = frameGeometry();
    frame.moveCenter(parentWidget()->window()->frameGeometry().center());
    move(frame.topLeft());
  }
};

DialogHandler& Handler() {
  static DialogHandler h;
  return h;
}

struct MessageButtons {
  QMessageBox::StandardButtons shown;
  int escape;  // the answer when the box goes without a button chosen
};

MessageButtons ButtonsOf(int buttons) {
  switch (buttons & 0x0F) {
    case kMsgOKCancel:
      return {QMessageBox::Ok | QMessageBox::Cancel, kMsgResultCancel};
    case kMsgYesNoCancel:
      return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, kMsgResultCancel};
    case kMsgYesNo:
      return {QMessageBox::Yes | QMessageBox::No, kMsgResultNo};
    default:
      return {QMessageBox::Ok, kMsgResultOK};
  }
}

QMessageBox::Icon IconOf(int buttons) {
  switch (buttons & 0xF0) {
    case kMsgIconStop:
      return QMessageBox::Critical;
    case kMsgIconQuestion:
      return QMessageBox::Question;
    case kMsgIconCaution:
      return QMessageBox::Warning;
    case kMsgIconNote:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

int ResultOf(QMessageBox::StandardButton clicked, int escape) {
  switch (clicked) {
    case QMessageBox::Yes:
      return kMsgResultYes;
    case QMessageBox::No:
      return kMsgResultNo;
    case QMessageBox::Cancel:
      return kMsgResultCancel;
    case QMessageBox::Ok:
      return kMsgResultOK;
    default:
      return escape;  // the loop was ended (an unhandled exception): as Escape
  }
}

// The program's window that a dialog belongs to: the active one (or the one under the active
// dialog), else the one that was active last, else the newest that shows.  Right after a file
// dialog has gone no window is active until the desktop activates one again.
::Window* AskingWindow() {
  for (QWidget* w = QApplication::activeWindow(); w;
       w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
    auto* ww = dynamic_cast<fw::WindowWidget*>(w);
    if (ww && !ww->owner().IsClosed()) return &ww->owner();
  }
  ::Window* chosen = nullptr;
  quint64 latest = 0;
  for (::Window* w : ::Window::OpenWindows()) {
    if (!w->_Widget()->isVisible()) continue;
    if (!chosen || w->_Widget()->activatedAt >= latest) {
      chosen = w;
      latest = w->_Widget()->activatedAt;
    }
  }
  return chosen;
}

DialogAnswer ShowMessageBox(const DialogRequest& r) {
  // On the heap and watched: the box is a child of its window, which may be a window that has
  // just closed and is destroyed while the box waits.
  QPointer<QMessageBox> box = new CentredMessageBox(fw::DialogParent(r));
  fw::PrepareDialog(*box);
  box->setWindowTitle(fw::Q(r.title));
  box->setText(fw::Q(r.text));
  const MessageButtons buttons = ButtonsOf(r.buttons);
  box->setStandardButtons(buttons.shown);
  box->setIcon(IconOf(r.buttons));
  box->exec();
  DialogAnswer a;
  a.button =
      box ? ResultOf(box->standardButton(box->clickedButton()), buttons.escape) : buttons.escape;
  delete box;
  return a;
}

}  // namespace

void SetDialogHandler(DialogHandler handler) { Handler() = std::move(handler); }

DialogAnswer RunDialog(const DialogRequest& request) {
  DialogRequest r = request;
  if (!r.owner) r.owner = AskingWindow();
  if (Handler()) return Handler()(r);
  if (r.kind == DialogRequest::Kind::Message) return ShowMessageBox(r);
  return fw::RunFileDialog(r);
}

int MsgBox(const String& text, int buttons, const String& title) {
  DialogRequest r;
  r.kind = DialogRequest::Kind::Message;
  r.text = text;
  r.buttons = buttons;
  r.title = title;
  return RunDialog(r).button;
}
