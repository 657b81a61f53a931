// The whole run: start-up builds the application object and the main window, the event loop
// runs until the program quits, and the finalisers release the menu bar.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTimer>
#include <iterator>

#include "MainWindowFixture.h"
#include "app/App.h"
#include "app/Main.h"
#include "app/MainMenuBar.h"
#include "app/PluginBinding.h"
#include "app/Startup.h"

namespace {

// The signatures the binding looks its entries up by, in table order and to the letter: both
// plug-ins register their declarations from the same class lists, so only this pins them.
TEST(PluginBinding, EntriesAreLookedUpByTheExactSignatures) {
  const char* const expected[] = {
      "MacUSBDeviceKWX.__init",
      "MacUSBDeviceKWX.__exit",
      "MacUSBDeviceKWX.children as MacUSBDeviceKWX()",
      "MacUSBDeviceKWX.Constructor",
      "MacUSBDeviceKWX.root as MacUSBDeviceKWX",
      "MacUSBNotificationKWX.__exit",
      "MacUSBNotificationKWX.Constructor(vendor as integer = 0, product as integer = 0)",
      "MacUSBNotificationKWX.Release(DeviceHandle as integer)",
      "MacUSBNotificationKWX.Retain(DeviceHandle as integer)",
      "MacUSBNotificationKWX.QueryBSDName(DeviceHandle as integer) as string",
      "MacUSBNotificationKWX.GetUSBDeviceInfo(DeviceHandle as integer, byref Vendor as string, "
      "byref Product as string, byref SerialNumber as string, byref Revision as integer) as "
      "boolean",
  };
  static_assert(std::size(expected) == kPluginEntryCount);
  for (size_t k = 0; k < kPluginEntryCount; ++k) EXPECT_STREQ(kPluginSignatures[k], expected[k]);
}

class Startup : public AppFixture {
 protected:
  // Runs the program; `inLoop` runs once the event loop is going.  Returns the exit status.
  int Run(std::function<void()> inLoop) {
    QTimer::singleShot(0, [inLoop] { inLoop(); });
    return RunProgram("signeditor");
  }
};

TEST_F(Startup, ExitButtonQuitsAndFinalisersReleaseTheMenuBar) {
  rt::Ref<MainMenuBar> bar;
  int status = Run([&] {
    Main& w = Main::Instance();
    bar = MainMenuBar::Instance();
    EXPECT_EQ(rt::Ref<MenuItem>(App::Instance()->GetMenuBar()), rt::Ref<MenuItem>(bar));
    EXPECT_TRUE(App::Instance()->AutoQuit());
    w.Btn_Exit().Push();
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Window::OpenWindows().size(), 0u);
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->RefCount(), 1);  // only ours: the single instance let go of it
}

TEST_F(Startup, QuitItemAndLastWindowClosingEndTheLoop) {
  EXPECT_EQ(Run([] { MainMenuBar::Instance()->FindItem("FileQuit")->Action(&Main::Instance()); }),
            0);
  EXPECT_EQ(Run([] { Main::Instance().Close(); }), 0);
}

TEST_F(Startup, UnhandledExceptionIsReportedOnceAndFails) {
  int status = Run([] {
    Main& w = Main::Instance();
    w.Btn_PreView().Action = [](PushButton&) { throw rt::OutOfBoundsException("row 9"); };
    // Through the toolkit, as a click would: the exception must not cross Qt's loop.
    auto* button = static_cast<QAbstractButton*>(w.Btn_PreView().NativeWidget());
    QTimer::singleShot(0, button, [button] { button->click(); });
  });
  EXPECT_NE(status, 0);
  const std::vector<String> reports = dialogs.Messages();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("OutOfBoundsException"), String::npos);
  EXPECT_NE(reports[0].find("row 9"), String::npos);
}

}  // namespace
