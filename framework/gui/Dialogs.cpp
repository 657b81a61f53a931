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

DialogAnswer ShowMessageBox(const DialogRequest& r) {
  // On the heap and watched: the box is a child of the active window, which may be a window
  // that has just closed and is destroyed while the box waits.
  QPointer<QMessageBox> box = new QMessageBox(QApplication::activeWindow());
  box->setWindowTitle(fw::Q(r.title));
  box->setText(fw::Q(r.text));
  int escape = kMsgResultOK;  // the answer when the box goes without a button chosen
  switch (r.buttons & 0x0F) {
    case kMsgOKCancel:
      box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      escape = kMsgResultCancel;
      break;
    case kMsgYesNoCancel:
      box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      escape = kMsgResultCancel;
      break;
    case kMsgYesNo:
      box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      escape = kMsgResultNo;
      break;
    default:
      box->setStandardButtons(QMessageBox::Ok);
      break;
  }
  switch (r.buttons & 0xF0) {
    case kMsgIconStop:
      box->setIcon(QMessageBox::Critical);
      break;
    case kMsgIconQuestion:
      box->setIcon(QMessageBox::Question);
      break;
    case kMsgIconCaution:
      box->setIcon(QMessageBox::Warning);
      break;
    case kMsgIconNote:
      box->setIcon(QMessageBox::Information);
      break;
    default:
      break;
  }
  box->exec();
  DialogAnswer a;
  a.button = escape;
  if (!box) return a;
  switch (box->standardButton(box->clickedButton())) {
    case QMessageBox::Yes:
      a.button = kMsgResultYes;
      break;
    case QMessageBox::No:
      a.button = kMsgResultNo;
      break;
    case QMessageBox::Cancel:
      a.button = kMsgResultCancel;
      break;
    case QMessageBox::Ok:
      a.button = kMsgResultOK;
      break;
    default:
      break;  // the loop was ended (an unhandled exception): as Escape
  }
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
