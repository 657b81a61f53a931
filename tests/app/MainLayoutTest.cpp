// The main window's layout: where every control lies, what follows a resize, the smallest
// size, the tab order and the state right after the window opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "MainWindowFixture.h"
#include "app/Main.h"

namespace {

class MainLayout : public AppFixture {};

// A row of the design table: a control's name, its element index or -1 for a single control, and
// its rectangle in content-area pixels.
struct Expected {
  const char* name;
  int index;
  int left, top, width, height;
};

// Design rectangles, in pixels of the content area (also inside the group boxes).
const Expected kDesign[] = {
    {"GroupBox_Protocol", -1, 10, 5, 785, 445},
    {"GroupBox_COM", -1, 800, 5, 110, 150},
    {"Btn_Exit", -1, 810, 415, 90, 20},
    {"Lbl_FileName", -1, 30, 20, 745, 20},
    {"Separator1", -1, 10, 41, 785, 4},
    {"Lbl_MsgNbr", -1, 30, 45, 70, 20},
    {"Lbl_MsgTxt", -1, 185, 45, 90, 20},
    {"Lbl_DispEff", -1, 350, 45, 90, 20},
    {"Lbl_DispTime", -1, 450, 45, 80, 20},
    {"Lbl_ScrollSpd", -1, 540, 45, 80, 20},
    {"Lbl_FontSize", -1, 643, 45, 60, 20},
    {"Lbl_MsgEn", -1, 730, 45, 50, 20},
    {"Separator2", -1, 10, 66, 785, 1},
    {"Lbl_ErrMsg", -1, 30, 345, 590, 40},
    {"Lbl_COM", -1, 112, 395, 650, 20},
    {"Separator3", -1, 10, 390, 785, 1},
    {"Btn_Donwload", -1, 630, 365, 150, 20},
    {"Lbl_TX", -1, 729, 401, 20, 20},
    {"Lbl_TX1", -1, 30, 403, 70, 42},
    {"Txt_TX", -1, 754, 400, 20, 20},
    {"Txt_RX", -1, 112, 415, 650, 25},
    {"Chk_Debug", -1, 775, 397, 20, 20},
    {"Chk_Customize", -1, 775, 425, 20, 20},
    {"Btn_PreView", -1, 630, 342, 150, 20},
    {"Lbl_ComPort", -1, 810, 30, 90, 20},
    {"TextField_Com", -1, 810, 60, 90, 20},
    {"Btn_OpenCom", -1, 810, 90, 90, 20},
    {"Btn_CloseCom", -1, 810, 115, 90, 20},
    {"Lbl_MsgNbr_1", -1, 50, 70, 15, 15},
    {"Lbl_MsgNbr_8", -1, 50, 315, 15, 15},
    {"Txt_Msg", 0, 100, 70, 235, 20},
    {"Txt_Msg", 7, 100, 315, 235, 20},
    {"ComboBox_DispEff", 3, 350, 175, 90, 20},
    {"ComboBox_DispTime", 4, 450, 210, 80, 20},
    {"ComboBox_ScrollSpd", 5, 540, 245, 80, 20},
    {"ComboBox_FontSize", 6, 630, 280, 90, 20},
    {"Chk_Msg", 1, 745, 105, 15, 20},
};

// Finds the control by name alone when the index is negative, otherwise by name and element index,
// and hands it back through NotNil.
RectControl& Find(Main& w, const Expected& e) {
  Control* c = e.index < 0 ? w._ControlByName(e.name) : w._ControlByNameIndex(e.name, e.index);
  return NotNil<RectControl>(c);
}

// Where the control's widget really lies, in content-area pixels.
QRect Placed(Main& w, RectControl& c) {
  QWidget* widget = c.NativeWidget();
  // Mapping the widget's origin to the content area adds in every parent's offset. This lets
  // controls inside group boxes compare with design figures given in content-area pixels.
  QPoint topLeft = widget->mapTo(w.NativeContentArea(), QPoint(0, 0));
  return {topLeft, widget->size()};
}

void ResizeContent(Main& w, int width, int height) {
  QWidget* top = w.NativeContentArea()->window();
  // The gap between the top-level window's height and the content area's height is taken as the
  // menu bar. It is added back so that height is the content area's own height.
  const int menuBar = top->height() - w.NativeContentArea()->height();
  top->resize(width, height + menuBar);
  // Events are processed so the layout runs before the test reads any sizes.
  QApplication::processEvents();
}

TEST_F(MainLayout, EveryControlLiesAtItsDesignPlace) {
  Main& w = Main::Instance();
  // 920 by 455 is also the size that WindowCannotShrinkBelowItsDesignSize expects the window to
  // hold.
  EXPECT_EQ(w.Width(), 920);
  EXPECT_EQ(w.Height(), 455);
  EXPECT_EQ(w.Title(), "Tarrowick Display Editor");
  for (const Expected& e : kDesign) {
    SCOPED_TRACE(std::string(e.name) + "(" + std::to_string(e.index) + ")");
    RectControl& c = Find(w, e);
    EXPECT_EQ(Placed(w, c), QRect(e.left, e.top, e.width, e.height));
  }
  // Rows are 35 pixels apart. For example, row 7 sits at 70 + 35 * 7 = 315, the design top of
  // Txt_Msg(7).
  for (int row = 0; row < 8; ++row) {
    EXPECT_EQ(w.Txt_Msg(row).Top(), 70 + 35 * row);
    EXPECT_EQ(w.Chk_Msg(row).Top(), 70 + 35 * row);
  }
}

TEST_F(MainLayout, WideningAndHeighteningFollowTheLocks) {
  Main& w = Main::Instance();
  // The content grows from 920 by 455 by 200 pixels in width and 100 in height.
  ResizeContent(w, 1120, 555);
  ASSERT_EQ(w.Width(), 1120);
  ASSERT_EQ(w.Height(), 555);
  struct Moved {
    const char* name;
    int index;
    int dx, dy, dw, dh;
  };
  // Each row is checked against the control's own Left, Top, Width and Height plus these changes,
  // so those properties must still hold the design rectangle while the widget moves. A control
  // that follows the right edge moves 200, one that follows the bottom moves 100, and one held on
  // both sides widens by 200.
  const Moved kAfter[] = {
      {"Txt_Msg", 2, 0, 0, 200, 0},  // widens, rows keep their tops
      {"Lbl_FileName", -1, 0, 0, 200, 0},
      {"Separator1", -1, 0, 0, 200, 0},
      {"Lbl_ErrMsg", -1, 0, 100, 200, 0},
      {"Lbl_COM", -1, 0, 100, 200, 0},
      {"Txt_RX", -1, 0, 100, 200, 0},
      {"Separator3", -1, 0, 100, 200, 0},
      {"ComboBox_DispEff", 2, 200, 0, 0, 0},  // the popup columns move right
      {"ComboBox_FontSize", 7, 200, 0, 0, 0},
      {"Chk_Msg", 4, 200, 0, 0, 0},
      {"Lbl_DispEff", -1, 200, 0, 0, 0},
      {"Btn_PreView", -1, 200, 100, 0, 0},
      {"Btn_Donwload", -1, 200, 100, 0, 0},
      {"GroupBox_COM", -1, 200, 0, 0, 0},
      {"Lbl_ComPort", -1, 200, 0, 0, 0},  // follows its group box, which does not grow
      {"Btn_CloseCom", -1, 200, 0, 0, 0},
      {"Btn_Exit", -1, 200, 100, 0, 0},
      {"Lbl_MsgNbr", -1, 0, 0, 0, 0},
      {"Lbl_MsgTxt", -1, 0, 0, 0, 0},
      {"Lbl_MsgNbr_3", -1, 0, 0, 0, 0},
      {"Lbl_TX1", -1, 0, 100, 0, 0},
      {"GroupBox_Protocol", -1, 0, 0, 200, 100},
  };
  for (const Moved& m : kAfter) {
    SCOPED_TRACE(std::string(m.name) + "(" + std::to_string(m.index) + ")");
    RectControl& c = NotNil<RectControl>(m.index < 0 ? w._ControlByName(m.name)
                                                     : w._ControlByNameIndex(m.name, m.index));
    EXPECT_EQ(Placed(w, c),
              QRect(c.Left() + m.dx, c.Top() + m.dy, c.Width() + m.dw, c.Height() + m.dh));
  }
}

TEST_F(MainLayout, ControlsAreCreatedInThreeStepsOfThirtyCutInsideTheRowArrays) {
  Main bare;  // never opened: only the steps run below create controls
  struct Step {
    void (Main::*run)();
    size_t controlsAfter;
    const char* lastName;
    int lastIndex;
  };
  // The first two steps add 30 controls each and the third adds 26. A step may end partway through
  // a control array: after the first step, ComboBox_DispEff exists only up to element 2.
  const Step steps[] = {
      {&Main::_CreateControls0, 30, "ComboBox_DispEff", 2},
      {&Main::_CreateControls1, 60, "Chk_Msg", 0},
      {&Main::_CreateControls2, 86, "USBnotificationTimer", -1},
  };
  for (const Step& step : steps) {
    (bare.*step.run)();
    ASSERT_EQ(bare.Controls().size(), step.controlsAfter) << step.lastName;
    EXPECT_EQ(bare.Controls().back()->Name(), step.lastName);
    EXPECT_EQ(bare.Controls().back()->Index(), step.lastIndex) << step.lastName;
  }
}

TEST_F(MainLayout, WindowCannotShrinkBelowItsDesignSize) {
  Main& w = Main::Instance();
  // Asking for 600 by 300 has no effect, because the window's minimum is its design size.
  ResizeContent(w, 600, 300);
  EXPECT_EQ(w.Width(), 920);
  EXPECT_EQ(w.Height(), 455);
}

TEST_F(MainLayout, TabOrderFollowsTabIndexWithinEachContainer) {
  Main& w = Main::Instance();
  std::vector<QWidget*> expected;
  expected.push_back(w.TextField_Com().NativeWidget());
  expected.push_back(w.Btn_OpenCom().NativeWidget());
  expected.push_back(w.Btn_CloseCom().NativeWidget());
  // Within the row arrays, each column's eight rows come before the next column, as the tab index
  // orders them.
  for (int row = 0; row < 8; ++row) expected.push_back(w.Txt_Msg(row).NativeWidget());
  for (int row = 0; row < 8; ++row) expected.push_back(w.ComboBox_DispEff(row).NativeWidget());
  for (int row = 0; row < 8; ++row) expected.push_back(w.ComboBox_DispTime(row).NativeWidget());
  for (int row = 0; row < 8; ++row) expected.push_back(w.ComboBox_ScrollSpd(row).NativeWidget());
  for (int row = 0; row < 8; ++row) expected.push_back(w.ComboBox_FontSize(row).NativeWidget());
  for (int row = 0; row < 8; ++row) expected.push_back(w.Chk_Msg(row).NativeWidget());
  expected.push_back(w.Btn_Donwload().NativeWidget());
  expected.push_back(w.Txt_TX().NativeWidget());
  expected.push_back(w.Txt_RX().NativeWidget());
  expected.push_back(w.Chk_Debug().NativeWidget());
  expected.push_back(w.Chk_Customize().NativeWidget());
  expected.push_back(w.Btn_PreView().NativeWidget());
  expected.push_back(w.Btn_Exit().NativeWidget());

  // Walk the focus chain from the first and keep the widgets we expect, in chain order.
  std::vector<QWidget*> chain;
  // The walk stops when it comes back to the serial field, runs out of widgets, or has collected
  // as many widgets as expected. A wrong order then shows as a mismatch rather than an endless
  // loop.
  QWidget* start = expected.front();
  QWidget* at = start;
  do {
    // Widgets not in the expected list are passed over, so only the relative order of the listed
    // ones is checked.
    if (std::find(expected.begin(), expected.end(), at) != expected.end()) chain.push_back(at);
    at = at->nextInFocusChain();
  } while (at && at != start && chain.size() < expected.size());
  EXPECT_EQ(chain, expected);
}

// When detection closes the port while the Download button has the focus, the focus moves on
// to Preview Message; the read-only result field never takes it, which would show its text
// selected.
TEST_F(MainLayout, ClosingThePortMovesTheFocusPastTheResultField) {
  Main& w = Main::Instance();
  // The detection timer is switched off so that no detection shot changes the port controls during
  // the test.
  w.USBnotificationTimer().SetMode(Timer::ModeOff);
  QWidget* top = w.NativeContentArea()->window();
  // Focus only counts in an active window, so the test waits for activation before it sets any
  // focus.
  QApplication::setActiveWindow(top);
  ASSERT_TRUE(QTest::qWaitForWindowActive(top));
  w.Txt_RX().SetText("Download to Remote Control Successful!");
  w.Btn_Donwload().SetEnabled(true);
  w.Btn_CloseCom().SetEnabled(true);
  w.Btn_Donwload().NativeWidget()->setFocus(Qt::OtherFocusReason);
  ASSERT_TRUE(w.Btn_Donwload().NativeWidget()->hasFocus());
  // Calling the close action directly disables Download while Download holds the focus.
  w.Btn_CloseCom_Action(w.Btn_CloseCom());
  EXPECT_FALSE(w.Btn_Donwload().Enabled());
  EXPECT_FALSE(w.Txt_RX().HasFocus());
  EXPECT_EQ(w.Txt_RX().SelText(), "");
  EXPECT_TRUE(w.Btn_PreView().NativeWidget()->hasFocus());
}

// The CLOSE COM button disables itself as it closes the port: the focus moves on without
// selecting a row's text, which the next key typed would replace.
TEST_F(MainLayout, ClosingThePortByItsButtonSelectsNoRowText) {
  Main& w = Main::Instance();
  w.USBnotificationTimer().SetMode(Timer::ModeOff);
  QWidget* top = w.NativeContentArea()->window();
  QApplication::setActiveWindow(top);
  ASSERT_TRUE(QTest::qWaitForWindowActive(top));
  // Every row is given text so that any selection the focus move makes would show in SelText.
  for (int row = 0; row < 8; ++row) w.Txt_Msg(row).SetText("HELLO");
  w.Btn_CloseCom().SetEnabled(true);
  w.Btn_CloseCom().NativeWidget()->setFocus(Qt::OtherFocusReason);
  ASSERT_TRUE(w.Btn_CloseCom().NativeWidget()->hasFocus());
  w.Btn_CloseCom_Action(w.Btn_CloseCom());
  EXPECT_FALSE(w.Btn_CloseCom().Enabled());
  EXPECT_FALSE(w.Btn_CloseCom().NativeWidget()->hasFocus());
  for (int row = 0; row < 8; ++row) EXPECT_EQ(w.Txt_Msg(row).SelText(), "") << row;
}

TEST_F(MainLayout, OpenWindowShowsTheDesignState) {
  Main& w = Main::Instance();
  EXPECT_TRUE(w.flag_saved);
  for (int row = 0; row < 8; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(w.Txt_Msg(row).Text(), "");
    // 25 matches the Scroll case of RowTextLimit for the row's default Scroll effect and Small
    // font.
    EXPECT_EQ(w.Txt_Msg(row).LimitText(), 25);
    EXPECT_EQ(w.Txt_Msg(row).Mask(), ">");
    EXPECT_EQ(w.ComboBox_DispEff(row).Text(), "Scroll");
    EXPECT_EQ(w.ComboBox_DispTime(row).Text(), "1 sec");
    EXPECT_EQ(w.ComboBox_ScrollSpd(row).Text(), "Fast");
    EXPECT_EQ(w.ComboBox_FontSize(row).Text(), "Small");
    EXPECT_EQ(w.ComboBox_DispTime(row).ListCount(), 9);
    EXPECT_EQ(w.ComboBox_DispTime(row).List(8), "9 sec");
    EXPECT_EQ(w.Chk_Msg(row).State(), 0);
    // As TimingPopupsFor gives for Scroll, only the speed popup starts enabled.
    EXPECT_FALSE(w.ComboBox_DispTime(row).Enabled());
    EXPECT_TRUE(w.ComboBox_ScrollSpd(row).Enabled());
    EXPECT_TRUE(w.ComboBox_DispEff(row).Enabled());
    EXPECT_TRUE(w.ComboBox_FontSize(row).Enabled());
    // Each element reports its own row.
    EXPECT_EQ(w.Txt_Msg(row).Index(), row);
    EXPECT_EQ(w.ComboBox_DispEff(row).Index(), row);
    EXPECT_EQ(w.ComboBox_DispTime(row).Index(), row);
    EXPECT_EQ(w.ComboBox_ScrollSpd(row).Index(), row);
    EXPECT_EQ(w.ComboBox_FontSize(row).Index(), row);
    EXPECT_EQ(w.Chk_Msg(row).Index(), row);
  }
  EXPECT_EQ(w.TextField_Com().Text(), "Serial Nbr");
  EXPECT_EQ(w.TextField_Com().LimitText(), 10);
  EXPECT_EQ(w.Lbl_COM().Text(), "Remote control detecting...");
  EXPECT_TRUE(w.Lbl_COM().Bold());
  EXPECT_TRUE(w.Lbl_FileName().Bold());
  EXPECT_EQ(w.Lbl_FileName().Text(), "File Opened: ");
  EXPECT_EQ(w.Lbl_ErrMsg().Text(), "");
  EXPECT_FALSE(w.Btn_Donwload().Enabled());
  EXPECT_FALSE(w.Btn_CloseCom().Enabled());
  EXPECT_TRUE(w.Btn_OpenCom().Enabled());
  for (RectControl* hidden : std::initializer_list<RectControl*>{
           &w.GroupBox_COM(), &w.Chk_Debug(), &w.Chk_Customize(), &w.Lbl_TX(), &w.Txt_TX()})
    EXPECT_FALSE(hidden->Visible()) << hidden->Name();
  EXPECT_FALSE(w.TextField_Com().NativeWidget()->isVisible());  // inside the hidden group box
  EXPECT_TRUE(w.Txt_RX().ReadOnly());
  EXPECT_EQ(w.Txt_RX().BackColor(), 0xDEDEDEu);
  EXPECT_EQ(w.USBnotificationTimer().Period(), 500);
  EXPECT_EQ(w.USBnotificationTimer().Mode(), Timer::ModeSingle);  // the first detection shot
  for (auto& c : w.Controls()) {
    auto* rc = dynamic_cast<RectControl*>(c.get());
    if (!rc) continue;
    // Only these two controls may carry a help tag; a tag on any other control, or a missing tag
    // on these two, fails.
    bool tagged = rc->Name() == "Btn_PreView" || rc->Name() == "Btn_Exit";
    EXPECT_EQ(!rc->HelpTag().empty(), tagged) << rc->Name();
  }
}

TEST_F(MainLayout, SingleInstanceUntilClosed) {
  Main& first = Main::Instance();
  // While the window is open, Instance hands back the same window each time.
  EXPECT_EQ(&Main::Instance(), &first);
  EXPECT_EQ(Window::OpenWindows().size(), 1u);
  first.Txt_Msg(0).SetText("KEPT");
  // Closing drops the implicit instance, so the next Instance call builds a new window and the
  // text set on row 0 is gone.
  ASSERT_TRUE(first.Close());
  EXPECT_EQ(Window::_GetImplicitWindow("Main.Main"), nullptr);
  Main& second = Main::Instance();
  EXPECT_EQ(second.Txt_Msg(0).Text(), "");
  EXPECT_EQ(Window::OpenWindows().size(), 1u);
}

TEST_F(MainLayout, MissingControlRaisesNilObject) {
  Main& w = Main::Instance();
  // The row arrays hold elements 0 to 7, so element 8 raises an exception. An unknown name looked
  // up by _ControlByName gives null instead.
  EXPECT_THROW(w.Txt_Msg(8), rt::NilObjectException);
  EXPECT_EQ(w._ControlByName("NoSuchControl"), nullptr);
}

}  // namespace
