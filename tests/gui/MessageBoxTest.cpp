// The real message box's answers: each button answers as itself, and a box dismissed by Esc or
// by its close button answers with the box's own escape answer, never with one of the buttons a
// question offers (a Yes/No question stepped back from is not answered No).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <new>

#include "LoopCrossings.h"
#include "RealDialog.h"
#include "gui/Dialogs.h"

namespace {

// The answer of a box of `buttons` when `act` is done to it as it shows.
int AnswerTo(int buttons, const std::function<void(QMessageBox&)>& act) {
  int answer = 0;
  WithRealDialog<QMessageBox>([&] { answer = MsgBox("Question?", buttons, "Title"); }, act,
                              IfDialogStays::Fail);
  return answer;
}

void PressEsc(QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }
// What the title bar's close button (or the window manager) does.
void CloseFromOutside(QMessageBox& box) { box.close(); }
std::function<void(QMessageBox&)> Click(QMessageBox::StandardButton which) {
  return [which](QMessageBox& box) {
    QAbstractButton* button = box.button(which);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
  };
}

TEST(MessageBox, ButtonsAnswerAsThemselvesAndEscOrCloseAsTheBoxsEscape) {
  struct Case {
    const char* name;
    int buttons;
    std::function<void(QMessageBox&)> act;
    int answer;
  };
  for (const Case& c : {
           Case{"OK: OK", kMsgOK, Click(QMessageBox::Ok), kMsgResultOK},
           Case{"OK: Esc", kMsgOK, PressEsc, kMsgResultOK},
           Case{"OK: closed", kMsgOK, CloseFromOutside, kMsgResultOK},
           Case{"OK/Cancel: OK", kMsgOKCancel, Click(QMessageBox::Ok), kMsgResultOK},
           Case{"OK/Cancel: Esc", kMsgOKCancel, PressEsc, kMsgResultCancel},
           Case{"Yes/No/Cancel: No", kMsgYesNoCancel, Click(QMessageBox::No), kMsgResultNo},
           Case{"Yes/No/Cancel: Esc", kMsgYesNoCancel, PressEsc, kMsgResultCancel},
           Case{"Yes/No/Cancel: closed", kMsgYesNoCancel, CloseFromOutside, kMsgResultCancel},
           Case{"Yes/No: Yes", kMsgYesNo, Click(QMessageBox::Yes), kMsgResultYes},
           Case{"Yes/No: No", kMsgYesNo, Click(QMessageBox::No), kMsgResultNo},
           Case{"Yes/No: Esc", kMsgYesNo, PressEsc, kMsgResultCancel},
           Case{"Yes/No: closed", kMsgYesNo, CloseFromOutside, kMsgResultCancel},
           Case{"Yes/No with an icon: Esc", int(kMsgYesNo) + int(kMsgIconQuestion), PressEsc,
                kMsgResultCancel},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AnswerTo(c.buttons, c.act), c.answer);
  }
}

TEST(MessageBox, AYesNoQuestionShowsOnlyItsTwoButtons) {
  AnswerTo(kMsgYesNo, [](QMessageBox& box) {
    QStringList shown;
    for (QAbstractButton* b : box.buttons())
      if (b->isVisible()) shown << b->text().remove('&');
    EXPECT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.contains("Yes") && shown.contains("No")) << shown.join(',').toStdString();
    box.done(0);
  });
}

// Out of memory in the toolkit's own handling while a box waits (painting it, as under an
// address-space limit) ends the wait by an exception: the box goes with it, rather than stay on
// screen holding a loop that is gone, which its next close would crash on.  The exception leaves
// the box's loop by that loop's own end, not across it.
TEST(MessageBox, AnExceptionThatEndsTheWaitTakesTheBoxAway) {
  LoopCrossings crossings;
  constexpr auto kRunOut = QEvent::Type(QEvent::User + 1);
  struct RunOut : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == kRunOut) throw std::bad_alloc();
      return false;
    }
  } runOut;
  std::function<void()> look = [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box || !box->isVisible()) {
      QTimer::singleShot(10, look);
      return;
    }
    box->installEventFilter(&runOut);
    QCoreApplication::postEvent(box, new QEvent(kRunOut));
  };
  QTimer::singleShot(0, look);

  EXPECT_THROW(MsgBox("Save file Faild!"), std::bad_alloc);
  EXPECT_EQ(crossings.Warnings(), std::vector<std::string>{});
  EXPECT_EQ(crossings.MainLoopDepth(), 0);

  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(qobject_cast<QMessageBox*>(w)) << "a box stayed";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(AnswerTo(kMsgYesNo, PressEsc), kMsgResultCancel);  // the next box is whole
}

}  // namespace
