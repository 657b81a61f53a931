// The real message box that answers the dialog seam when no test does.
#include "gui/detail/QtMessageBox.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include "gui/detail/Convert.h"
#include "gui/detail/DialogOwner.h"
#include "gui/detail/MemoryHeadroom.h"

namespace {

// A message box settles its size only as it shows, after the toolkit has placed it by its
// earlier size; it is centred on its window again once the size is known.
//
// Esc and the box's close button dismiss it without a button chosen.  The toolkit would press
// a button for them (No of a Yes/No box), which turns stepping back into an answer; the box
// records the dismissal and its caller gives it the box's own escape answer.
class CentredMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

  bool Dismissed() const { return dismissed_; }

 protected:
  void showEvent(QShowEvent* e) override {
    QMessageBox::showEvent(e);
    if (!parentWidget()) return;
    QRect frame = frameGeometry();
    frame.moveCenter(parentWidget()->window()->frameGeometry().center());
    move(frame.topLeft());
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->matches(QKeySequence::Cancel)) {
      dismissed_ = true;
      reject();
      return;
    }
    QMessageBox::keyPressEvent(e);
  }
  // Reached only by a close from outside (the title bar's button, the window manager): the
  // toolkit's own closing after a button keeps its close events to itself.
  void closeEvent(QCloseEvent* e) override {
    dismissed_ = true;
    QMessageBox::closeEvent(e);
  }

 private:
  bool dismissed_ = false;
};

struct MessageButtons {
  QMessageBox::StandardButtons shown;
  int escape;  // the answer when the box goes without a button chosen (Esc, its close button)
};

MessageButtons ButtonsOf(int buttons) {
  switch (buttons & 0x0F) {
    case kMsgOKCancel:
      return {QMessageBox::Ok | QMessageBox::Cancel, kMsgResultCancel};
    case kMsgYesNoCancel:
      return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, kMsgResultCancel};
    case kMsgYesNo:
      // Neither of its answers: a question dismissed is not answered No.
      return {QMessageBox::Yes | QMessageBox::No, kMsgResultCancel};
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
  RequireHeadroom(kMessageBoxHeadroom);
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
    a.button = box->Dismissed()
                   ? buttons.escape
                   : ResultOf(box->standardButton(box->clickedButton()), buttons.escape);
  });
  return a;
}

}  // namespace fw
