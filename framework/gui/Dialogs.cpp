#include "gui/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "gui/detail/Convert.h"

namespace fw {
DialogAnswer RunFileDialog(const DialogRequest& request);
}

namespace {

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

DialogAnswer ShowMessageBox(const DialogRequest& r) {
  // On the heap and watched: the box is a child of the active window, which may be a window
  // that has just closed and is destroyed while the box waits.
  QPointer<QMessageBox> box = new QMessageBox(QApplication::activeWindow());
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
  if (Handler()) return Handler()(request);
  if (request.kind == DialogRequest::Kind::Message) return ShowMessageBox(request);
  return fw::RunFileDialog(request);
}

int MsgBox(const String& text, int buttons, const String& title) {
  DialogRequest r;
  r.kind = DialogRequest::Kind::Message;
  r.text = text;
  r.buttons = buttons;
  r.title = title;
  return RunDialog(r).button;
}
