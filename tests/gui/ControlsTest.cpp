// The framework's controls as the program relies on them: change events only on a change,
// Push whatever the enabled state, the timer's restart, "&&" in labels and read-only fields.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include "gui/CheckBox.h"
#include "gui/Label.h"
#include "gui/PopupMenu.h"
#include "gui/PushButton.h"
#include "gui/TextField.h"
#include "gui/Timer.h"
#include "gui/Window.h"

namespace {

class Plain : public Window {
 public:
  Plain() : Window("Plain.Plain") {}
};

template <class C>
C& Add(Window& w, const char* name) {
  return *w._AddControl(std::make_unique<C>(), name);
}

TEST(Controls, CodeRaisesChangeAndActionOnlyWhenTheValueChanges) {
  Plain& w = Window::Construct(std::make_unique<Plain>());
  PopupMenu& popup = Add<PopupMenu>(w, "P");
  popup.AddRow("Hold");
  popup.AddRow("Scroll");
  CheckBox& box = Add<CheckBox>(w, "C");
  int changes = 0, actions = 0;
  popup.Change = [&](PopupMenu&) { ++changes; };
  box.Action = [&](CheckBox&) { ++actions; };

  popup.SetListIndex(1);
  popup.SetListIndex(1);
  box.SetState(1);
  box.SetState(1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(popup.Text(), "Scroll");
  EXPECT_THROW(popup.SetListIndex(2), rt::OutOfBoundsException);

  // A user's click raises Action once; code setting the state back raises it once more.
  QTest::mouseClick(box.NativeWidget(), Qt::LeftButton, {},
                    QPoint(6, box.NativeWidget()->height() / 2));
  EXPECT_EQ(box.State(), 0);
  EXPECT_EQ(actions, 2);
}

TEST(Controls, PushRunsTheActionEvenWhenDisabled) {
  Plain& w = Window::Construct(std::make_unique<Plain>());
  PushButton& b = Add<PushButton>(w, "B");
  int pushed = 0;
  b.Action = [&](PushButton&) { ++pushed; };
  b.SetEnabled(false);
  b.Push();
  EXPECT_EQ(pushed, 1);
  QTest::mouseClick(b.NativeWidget(), Qt::LeftButton);  // the user cannot press it
  EXPECT_EQ(pushed, 1);
}

TEST(Controls, LabelShowsDoubledAmpersandAsOneAndALoneOneAsItself) {
  Plain& w = Window::Construct(std::make_unique<Plain>());
  Label& l = Add<Label>(w, "L");
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"Fish && Chips", "Fish & Chips"},
      {"File Opened: /home/u/R&D/x.qmx", "File Opened: /home/u/R&D/x.qmx"},
      {"&Co &&& more&", "&Co && more&"},
      {"&&&&", "&&"},
  };
  for (const auto& c : cases) {
    l.SetText(c.text);
    EXPECT_EQ(l.Text(), c.text);
    EXPECT_EQ(l.DisplayedText(), c.shown);
    EXPECT_EQ(static_cast<QLabel*>(l.NativeWidget())->text().toStdString(), c.shown);
  }
}

TEST(Controls, ReadOnlyFieldTakesNoTypedText) {
  Plain& w = Window::Construct(std::make_unique<Plain>());
  TextField& f = Add<TextField>(w, "T");
  f.SetText("ACK");
  f.SetReadOnly(true);
  QTest::keyClicks(f.NativeWidget(), "xy");
  QTest::keyClick(f.NativeWidget(), Qt::Key_Backspace);
  EXPECT_EQ(f.Text(), "ACK");
  f.SetText("set in code");
  EXPECT_EQ(f.Text(), "set in code");
}

TEST(Controls, TypingMeetsLimitAndMaskButCodeDoesNot) {
  Plain& w = Window::Construct(std::make_unique<Plain>());
  TextField& f = Add<TextField>(w, "T");
  f.SetLimitText(3);
  f.SetMask(">");
  QTest::keyClicks(f.NativeWidget(), "abcd");
  EXPECT_EQ(f.Text(), "ABC");
  f.SetText("longer text");
  f.SetLimitText(2);
  EXPECT_EQ(f.Text(), "longer text");
}

TEST(Controls, TimerModeOneWhileWaitingRestartsThePeriod) {
  Plain& w = Window::Construct(std::make_unique<Plain>());
  Timer& t = Add<Timer>(w, "Timer1");
  int fired = 0;
  t.Action = [&](Timer&) { ++fired; };
  // Margins of 300 ms either side, so that a busy machine's late wake-up cannot decide it.
  t.SetPeriod(1000);
  t.SetMode(Timer::ModeSingle);
  QTest::qWait(700);
  t.SetMode(Timer::ModeSingle);  // 700 ms in: the shot now comes 1000 ms from here
  QTest::qWait(700);             // past the first period's end
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return fired == 1; }, 2000));
  EXPECT_EQ(t.Mode(), Timer::ModeOff);
  QTest::qWait(200);
  EXPECT_EQ(fired, 1);  // single shot
}

}  // namespace
