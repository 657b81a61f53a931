// A key let go only after the focus has moved on, as a fast typist lets it go: its release
// belongs to the row that took its press, whose key-up rule ticks the typed row.  And a key still
// down when the window closes: the row it typed counts as unsaved, and its release, once the
// window has gone, does nothing.  Real keys and clicks (xdotool, through XTest), in an X server
// managed by openbox, where the press and the release reach the toolkit through the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include "MainWindowFixture.h"
#include "RealEvents.h"
#include "preview/Preview.h"

namespace {

class RowKeysHeldDown : public MainWindowFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(QApplication::platformName(), "xcb") << "needs QT_QPA_PLATFORM=xcb in an X server";
    top = w.NativeContentArea()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top, 60000));
  }
  // Clicks the row's field and waits until it has the keyboard.
  void ClickRow(int row) {
    Click(Edit(row));
    ASSERT_TRUE(WaitFor([&] { return top->isActiveWindow() && w.Txt_Msg(row).HasFocus(); }));
  }

  QWidget* top = nullptr;
  KeyReleases releases;
};

TEST_F(RowKeysHeldDown, TheReleaseRunsTheKeyUpRuleOfTheRowThatTookThePress) {
  const std::pair<const char*, std::function<void()>> moves[] = {
      {"Tab",
       [] {
         Xdo({"key", "Tab"});
       }},
      {"a click on another row", [this] { Click(Edit(2)); }},
  };
  for (const auto& [name, moveOn] : moves) {
    SCOPED_TRACE(name);
    for (int i = 0; i < 3; ++i) SetRow(i, {.text = "", .state = 0});
    const std::vector<RowState> typed = RowsWith(0, "A", 1);
    ClickRow(0);
    Xdo({"keydown", "a"});
    moveOn();
    ASSERT_TRUE(WaitFor([&] { return !w.Txt_Msg(0).HasFocus(); })) << "the focus stayed";
    ASSERT_TRUE(releases.Send({"keyup", "a"}, Qt::Key_A));
    EXPECT_EQ(Rows(), typed);
  }
}

// The window closed by the window manager's close key while the key is down.  The preview
// outlives the main window and has the keyboard once it has gone, so the release arrives.
TEST_F(RowKeysHeldDown, AKeyStillDownWhenTheWindowClosesCountsAndItsReleaseDoesNothing) {
  Preview& preview = Preview::Instance();
  QWidget* previewWindow = preview.NativeContentArea()->window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(previewWindow, 60000));
  SetRow(0, {.text = "", .state = 0});
  w.flag_saved = true;
  // The preview lies over the row: the main window is brought back to the front as the user
  // would, by its title bar or the task bar.
  w.Txt_Msg(0).SetFocus();
  Xdo({"windowactivate", "--sync", QString::number(top->winId())});
  ASSERT_TRUE(WaitFor([&] { return top->isActiveWindow() && w.Txt_Msg(0).HasFocus(); }));
  QPointer<QWidget> field = w.Txt_Msg(0).NativeWidget();
  dialogs.requests.clear();
  dialogs.buttons = {kMsgResultNo};

  Xdo({"keydown", "w"});
  Xdo({"key", "alt+F4"});
  ASSERT_TRUE(WaitFor([&] { return field.isNull(); })) << "the main window did not close";
  EXPECT_EQ(dialogs.Messages(), std::vector<String>{"Save to file before Exit?"});
  if (!previewWindow->isActiveWindow()) Click(preview.Lbl_PreviewError().NativeWidget());
  ASSERT_TRUE(WaitFor([&] { return previewWindow->isActiveWindow(); }));
  ASSERT_TRUE(releases.Send({"keyup", "w"}, Qt::Key_W));

  EXPECT_EQ(Window::_GetImplicitWindow("Preview.Preview"), &preview);
  EXPECT_EQ(Window::_GetImplicitWindow("Main.Main"), nullptr);
  preview.Close();
}

}  // namespace
