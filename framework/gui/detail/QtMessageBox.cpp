// The real message box that answers the dialog seam when no test does.
#include "gui/detail/QtMessageBox.h"

#include <QMessageBox>
#include <QPushButton>

#include "gui/detail/Convert.h"
#include "gui/detail/DialogOwner.h"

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

}  // namespace

namespace fw {

DialogAnswer ShowMessageBox(const DialogRequest& r) {
  // On the heap: the box is a child of its window, which may be a window that has just closed
  // and is destroyed while the box waits.
  auto* box = new CentredMessageBox(DialogParent(r));
  box->setWindowTitle(Q(r.title));
  box->setText(Q(r.text));
  const MessageButtons buttons = ButtonsOf(r.buttons);
  box->setStandardButtons(buttons.shown);
  box->setIcon(IconOf(r.buttons));
  DialogAnswer a;
  a.button = buttons.escape;
  ExecWatched(box, [&](int) {
    a.button = ResultOf(box->standardButton(box->clickedButton()), buttons.escape);
  });
  return a;
}

}  // namespace fw
