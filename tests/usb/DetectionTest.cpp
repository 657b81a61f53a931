// The adapter detection of the real main window, with the USB plug-ins bound as start-up binds
// them, over fake adapters in a umockdev testbed: what the detection status line shows, the
// single-shot timer after each USB event, and the port that OPEN COM and CLOSE COM open and
// close.
#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/IOKitLib.h>
#include <gtest/gtest.h>

#include <QTest>
#include <optional>

#include "FakeAdapterBed.h"
#include "MainWindowFixture.h"
#include "app/MainMenuBar.h"
#include "app/PluginBinding.h"
#include "app/Startup.h"
#include "runtime/HostString.h"
#include "runtime/PluginHost.h"
#include "runtime/Runtime.h"

using tde::test::FakeAdapterBed;

namespace {

constexpr Color kBlack = 0x000000, kRed = 0xFF0000, kGreen = 0x00FF00;
const char kDetecting[] = "Remote control detecting...";
const char kConnected[] = "Remote control connected successfully!";
const char kNotDetected[] = "Remote control not detected.";
const char kSeveral[] = "Multiple remote control detected! Please connect only ONE!";

// The main window opens in each test, once the adapters it should find are there.
class UsbDetection : public AppFixture {
 protected:
  static void SetUpTestSuite() {
    // What start-up does before the application object exists.
    RuntimePerformInitializers();
    rt::RuntimeInitExternalClasses();
    InitPluginEntrypoints();
    rt::ResolvePluginClasses();
  }
  void SetUp() override {
    if (!FakeAdapterBed::Active()) GTEST_SKIP() << "run under umockdev-wrapper";
    bed_.emplace();
    (void)MainMenuBar::Instance();  // lives for the process, like the application object
    host_ = rt::HostLiveCount();
    handles_ = TDEIOGetLiveHandleCount();
  }
  void TearDown() override {
    if (!bed_) return;
    Window::DestroyAll();  // closes the port before the testbed goes, and ends the notifications
    EXPECT_FALSE(rt::HasPendingPluginException());
    EXPECT_EQ(rt::HostLiveCount(), host_);
    EXPECT_EQ(TDEIOGetLiveHandleCount(), handles_);
  }

  static Main& W() { return Main::Instance(); }
  static bool Shows(const char* text, int timeoutMs = 3000) {
    return QTest::qWaitFor([&] { return W().Lbl_COM().Text() == text; }, timeoutMs);
  }
  static bool PortOpen() { return W().Btn_CloseCom().Enabled(); }

  std::optional<FakeAdapterBed> bed_;
  long host_ = 0;
  CFIndex handles_ = 0;
};

TEST_F(UsbDetection, EveryUSBEntryIsBound) {
  const rt::PluginEntrypointsTable* table = PluginEntrypoints();
  ASSERT_TRUE(table);
  ASSERT_EQ(table->size(), size_t(kPluginEntryCount));
  for (size_t k = 0; k < kPluginEntryCount; ++k) EXPECT_TRUE((*table)[k]) << kPluginSignatures[k];
}

TEST_F(UsbDetection, AnAdapterPresentAtOpenIsConnectedAndItsPortOpened) {
  bed_->AddFtdiAdapter("A1B2C3");
  Main& w = W();
  ASSERT_TRUE(w.UsbNotification);
  EXPECT_EQ(w.Lbl_COM().Text(), kDetecting);
  EXPECT_EQ(w.USBnotificationTimer().Mode(), Timer::ModeSingle);
  EXPECT_EQ(w.FTDISearch(), "A1B2C3");

  ASSERT_TRUE(Shows(kConnected));
  EXPECT_EQ(w.Lbl_COM().TextColor(), kGreen);
  EXPECT_EQ(w.TextField_Com().Text(), "A1B2C3");
  EXPECT_TRUE(PortOpen());
  EXPECT_TRUE(w.Btn_Donwload().Enabled());
  EXPECT_EQ(w.USBnotificationTimer().Mode(), Timer::ModeOff);  // one shot
  EXPECT_TRUE(dialogs.requests.empty());
}

TEST_F(UsbDetection, UnpluggingTheAdapterClosesThePort) {
  auto adapter = bed_->AddFtdiAdapter("A1B2C3");
  Main& w = W();
  ASSERT_TRUE(Shows(kConnected));
  ASSERT_TRUE(PortOpen());

  bed_->Unplug(adapter);
  ASSERT_TRUE(Shows(kDetecting));
  EXPECT_EQ(w.Lbl_COM().TextColor(), kBlack);
  EXPECT_EQ(w.USBnotificationTimer().Mode(), Timer::ModeSingle);  // the detection waits for it
  EXPECT_TRUE(PortOpen());

  ASSERT_TRUE(Shows(kNotDetected));
  EXPECT_EQ(w.Lbl_COM().TextColor(), kRed);
  EXPECT_FALSE(PortOpen());
  EXPECT_FALSE(w.Btn_Donwload().Enabled());
  EXPECT_EQ(w.FTDISearch(), "0");
}

TEST_F(UsbDetection, ASecondAdapterIsRefusedAndThePortClosed) {
  bed_->AddFtdiAdapter("A1B2C3", 0);
  Main& w = W();
  ASSERT_TRUE(Shows(kConnected));
  auto second = bed_->AddFtdiAdapter("Z9Y8X7", 1);
  bed_->Uevent(second, "add");
  ASSERT_TRUE(Shows(kDetecting));
  ASSERT_TRUE(Shows(kSeveral));
  EXPECT_EQ(w.Lbl_COM().TextColor(), kRed);
  EXPECT_FALSE(PortOpen());
  EXPECT_EQ(w.TextField_Com().Text(), "A1B2C3");
  EXPECT_EQ(w.FTDISearch(), "2");
}

TEST_F(UsbDetection, WithoutAnAdapterNothingIsClosedAndOtherDevicesChangeNothing) {
  Main& w = W();
  ASSERT_TRUE(Shows(kNotDetected));
  EXPECT_EQ(w.Lbl_COM().TextColor(), kRed);
  EXPECT_FALSE(PortOpen());
  EXPECT_TRUE(dialogs.requests.empty());

  auto other = bed_->Add({"OTHER", 1, -1, 0x0403, 0x6001});
  bed_->Uevent(other, "add");
  QTest::qWait(300);
  EXPECT_EQ(w.Lbl_COM().Text(), kNotDetected);
  EXPECT_EQ(w.USBnotificationTimer().Mode(), Timer::ModeOff);
}

// A frame still going out when the detection closes the port (a second adapter plugged in) or
// points it at another device (the adapter plugged again, here into another USB port, before
// the detection has run) is cut off: the user is told, in the failure's bold red, as for a
// port that would not open.  The detection writes its status before it presses the button, so
// the failure is what the status line shows after.
TEST_F(UsbDetection, ASendCutOffByTheDetectionSaysSo) {
  enum class Then { SecondAdapter, PluggedAgain };
  int port = 0;
  for (Then then : {Then::SecondAdapter, Then::PluggedAgain}) {
    SCOPED_TRACE(then == Then::SecondAdapter ? "a second adapter" : "plugged again");
    auto adapter = bed_->Add({"A1B2C3", port, port});
    ++port;
    Main& w = W();
    ASSERT_TRUE(Shows(kConnected));
    ASSERT_TRUE(PortOpen());
    w.Txt_Msg(0).SetText(String(1 << 20, 'L'));  // nobody reads the far side: the line backs up
    w.Chk_Msg(0).SetState(1);
    w.Btn_Donwload().Push();
    ASSERT_TRUE(w.Serial1().Sending());

    tde::test::FakeAdapter other;
    if (then == Then::SecondAdapter) {
      other = bed_->Add({"Z9Y8X7", port, port});
      ++port;
      bed_->Uevent(other, "add");
      ASSERT_TRUE(QTest::qWaitFor([&] { return !PortOpen(); }, 3000));
    } else {
      bed_->Unplug(adapter);
      adapter = bed_->Add({"A1B2C3", port, port});
      ++port;
      bed_->Uevent(adapter, "add");
      ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Serial1().Sending(); }, 3000));
      EXPECT_TRUE(PortOpen());  // on the adapter that is there now
      EXPECT_TRUE(w.Serial1().IsOpen());
    }
    EXPECT_FALSE(w.Serial1().Sending());
    EXPECT_EQ(w.Lbl_COM().Text(), "Can't Write data thru COM Port!");
    EXPECT_TRUE(w.Lbl_COM().Bold());
    EXPECT_EQ(w.Lbl_COM().TextColor(), kRed);
    EXPECT_EQ(w.Txt_RX().Text(), "");
    EXPECT_TRUE(dialogs.requests.empty());
    Window::DestroyAll();
    bed_->Unplug(adapter);
    if (!other.serial.empty()) bed_->Unplug(other);
  }
}

// An event that comes after the window has gone (the notification object outlived it here)
// finds no window to show it, and opens none.
TEST_F(UsbDetection, AUSBEventNeverOpensAMainWindow) {
  rt::Ref<rt::Object> notification = W().UsbNotification;
  ASSERT_TRUE(notification);
  Window::DestroyAll();
  auto adapter = bed_->AddFtdiAdapter("A1B2C3");
  bed_->Uevent(adapter, "add");
  QTest::qWait(300);
  EXPECT_TRUE(Window::OpenWindows().empty());
}

// The outcome goes by the number of adapters found, so a serial number of "0" or "2" is no
// different from any other; an adapter without one is found, but has no port to open.
TEST_F(UsbDetection, OneAdapterIsConnectedWhateverItsSerialNumber) {
  struct {
    const char* serial;
    bool portOpens;
  } cases[] = {{"0", true},     {"2", true},     {"", false},
               {"AB CD", true}, {"AB/CD", true}, {"ÄB€1", true}};  // udev rewrites these three
  int port = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.serial);
    dialogs.requests.clear();
    auto adapter = bed_->Add({c.serial, port, port});  // a tty name serves once per testbed
    ++port;
    Main& w = W();
    ASSERT_TRUE(Shows(kConnected));
    EXPECT_EQ(w.Lbl_COM().TextColor(), kGreen);
    EXPECT_EQ(w.TextField_Com().Text(), c.serial);
    EXPECT_EQ(PortOpen(), c.portOpens);
    if (c.portOpens)
      EXPECT_TRUE(dialogs.requests.empty());
    else
      EXPECT_EQ(dialogs.Messages(), std::vector<String>{"The COM Port  Open Failed!"});
    Window::DestroyAll();
    bed_->Unplug(adapter);
  }
}

}  // namespace
