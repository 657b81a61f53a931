// The download end to end: the real main window on the offscreen platform, a fake adapter in a
// umockdev testbed and the remote-control simulator on the emulated tty's other side.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "ChildProcess.h"
#include "FakeAdapterBed.h"
#include "HeldQueueDevice.h"
#include "LoopTurns.h"
#include "app/Main.h"
#include "app/Startup.h"
#include "gui/Dialogs.h"
#include "runtime/Runtime.h"

// The adapter pulled at the moment the frame goes out, which no test can reach from outside
// the download handler: this write stands in front of the C library's for the whole process
// and, once armed, pulls the adapter at the next write to a terminal, just before or just after
// the bytes go.  Nothing else in these tests writes to a terminal.
namespace pull {
std::atomic<bool> armed = false;
bool afterTheBytes = false;
std::function<void()> unplug;
}  // namespace pull

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  using Write = ssize_t (*)(int, const void*, size_t);
  static const Write next = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
  if (!pull::armed || !isatty(fd) || !pull::armed.exchange(false)) return next(fd, data, size);
  if (!pull::afterTheBytes) pull::unplug();
  const ssize_t n = next(fd, data, size);
  const int error = errno;
  if (pull::afterTheBytes) pull::unplug();
  errno = error;
  return n;
}

using namespace std::chrono_literals;
using linktest::ChildProcess;
using linktest::Drain;
using linktest::HexOf;
using tde::test::FakeAdapterBed;

namespace {

constexpr Color kGreen = 0x00FF00, kRed = 0xFF0000, kGrey = 0xDFDFDF, kLayoutGrey = 0xDEDEDE;
const char kSuccess[] = "Download to Remote Control Successful!";
const char kFailed[] = "Download to Remote Control Failed!";
const char kReadError[] = "Feedback Read Error! Please Check Connection Settings!";
const char kCantWrite[] = "Can't Write data thru COM Port!";

// The frame of FillRows, worked out by hand: STX "1M"; row 1 (index 0) Scroll "A", 1 sec "1",
// Fast "3", Small "1", HELLO; row 3 (index 2) Hold "B", 1 sec, Fast, Big "2", OPEN; EOT; the
// XOR of everything after STX, 0x2C.
const char kFrameHex[] =
    "02 31 4D 01 30 31 33 05 41 31 48 45 4C 4C 4F 00 01 32 31 33 05 42 32 4F 50 45 4E 00 04 2C";

class Download : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FakeAdapterBed::Active()) GTEST_SKIP() << "run under umockdev-wrapper";
    bed_.emplace();
    adapter_ = bed_->AddFtdiAdapter("A1B2C3");
    far_ = bed_->OtherSide(adapter_);
    ASSERT_GE(far_, 0);
    if (!rt::getAppObject()) _NewAppInstance();
    w_ = &Main::Instance();
    // The detection would press the port buttons on its own; these tests press them.
    w_->USBnotificationTimer().SetMode(Timer::ModeOff);
    SetDialogHandler([this](const DialogRequest& r) {
      messages_.push_back(r.text);
      return DialogAnswer{};
    });
  }
  void TearDown() override {
    SetDialogHandler({});
    sim_.reset();
    Window::DestroyAll();  // closes the port before the testbed goes
  }

  Main& w() { return *w_; }

  // The simulator on the far side of line (far_ unless told), printing each frame it takes.
  void StartSim(std::vector<std::string> options = {}, int line = -1) {
    options.push_back("--hex");
    StartQuietSim(std::move(options), line);
  }
  // The same, printing nothing.  Here the line is paced by this process's own event loop, which
  // a busy machine can hold for longer than a real line ever pauses; the simulator waits that
  // out rather than answer a frame that is still coming as one that stopped.
  void StartQuietSim(std::vector<std::string> options, int line = -1) {
    sim_.reset();
    options.insert(options.end(), {"--fd=3", "--quiet", "--gap=30000"});
    sim_.emplace(linktest::RemoteSimArgs(options), line < 0 ? far_ : line);
  }

  // Two rows to send: row 1 Scroll "HELLO", row 3 Hold "OPEN" with the big font.
  void FillRows() {
    w().Txt_Msg(0).SetText("HELLO");
    w().Chk_Msg(0).SetState(1);
    w().ComboBox_DispEff(2).SetListIndex(0);
    w().ComboBox_FontSize(2).SetListIndex(1);
    w().Txt_Msg(2).SetText("OPEN");
    w().Chk_Msg(2).SetState(1);
  }

  void TypeSerialNumber(const char* typed) {
    TextField& field = w().TextField_Com();
    field.SelectAll();
    QTest::keyClick(field.NativeWidget(), Qt::Key_Backspace);
    QTest::keyClicks(field.NativeWidget(), typed);
  }

  static void Click(PushButton& b) { QTest::mouseClick(b.NativeWidget(), Qt::LeftButton); }

  // The frame did not go out, and the status line tells the user so in the failure's bold red.
  void ExpectToldTheWriteFailed() {
    EXPECT_EQ(w().Lbl_COM().Text(), kCantWrite);
    EXPECT_TRUE(w().Lbl_COM().Bold());
    EXPECT_EQ(w().Lbl_COM().TextColor(), kRed);
  }

  // Pro mode on, the serial number typed (the field upper-cases it), OPEN COM pressed.
  void OpenCom(const char* typed = "a1b2c3") {
    w()._FileProMode_Action();
    TypeSerialNumber(typed);
    Click(w().Btn_OpenCom());
  }

  // Download to Remote pressed with text as the only message (in row 0 unless told), on the
  // port just opened.  A text longer than the line takes at once leaves the frame going out.
  void DownloadOneRow(const String& text, int row = 0) {
    w().Txt_Msg(row).SetText(text);
    w().Chk_Msg(row).SetState(1);
    OpenCom();
    Click(w().Btn_Donwload());
  }

  void ExpectPortControls(bool open) {
    EXPECT_EQ(w().Btn_OpenCom().Enabled(), !open);
    EXPECT_EQ(w().TextField_Com().Enabled(), !open);
    EXPECT_EQ(w().Btn_CloseCom().Enabled(), open);
    EXPECT_EQ(w().Btn_Donwload().Enabled(), open);
  }

  bool ResultIs(const String& text) { return w().Txt_RX().Text() == text; }

  std::optional<FakeAdapterBed> bed_;
  tde::test::FakeAdapter adapter_;
  int far_ = -1;
  Main* w_ = nullptr;
  std::optional<ChildProcess> sim_;
  std::vector<String> messages_;
};

}  // namespace

TEST_F(Download, OpenComOpensThePortAndTheDownloadSendsTheFrame) {
  StartSim();
  FillRows();
  w().Lbl_ErrMsg().SetText("an old message");
  const String comBefore = w().Lbl_COM().Text();
  const Color comColorBefore = w().Lbl_COM().TextColor();

  OpenCom();
  EXPECT_EQ(w().TextField_Com().Text(), "A1B2C3");
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(w().Serial1().IsOpen());
  ExpectPortControls(true);
  EXPECT_EQ(w().Lbl_ErrMsg().Text(), "");
  // OPEN COM leaves the status line and the result field alone.
  EXPECT_EQ(w().Lbl_COM().Text(), comBefore);
  EXPECT_EQ(w().Lbl_COM().TextColor(), comColorBefore);
  EXPECT_EQ(w().Txt_RX().Text(), "");
  EXPECT_EQ(w().Txt_RX().BackColor(), kLayoutGrey);

  Click(w().Btn_Donwload());
  EXPECT_EQ(sim_->ReadLine(3s), kFrameHex);
}

TEST_F(Download, EachAnswerShowsItsResult) {
  struct Case {
    std::vector<std::string> sim;
    const char* text;
    Color back;
  };
  const std::vector<Case> cases = {
      {{}, kSuccess, kGreen},                 // the remote control checks the frame: ACK
      {{"--trailing=40"}, kSuccess, kGreen},  // ACK and more: the rest is dropped
      {{"--answer=nak"}, kFailed, kRed},
      {{"--answer=nak", "--trailing=3"}, kFailed, kRed},
      {{"--answer=garbage"}, kReadError, kRed},
      {{"--answer=silent"}, "", kGrey},  // no answer: grey and empty, the error line as it was
  };
  FillRows();
  OpenCom();
  ASSERT_TRUE(w().Serial1().IsOpen());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    StartSim(c.sim);
    w().Lbl_ErrMsg().SetText("as it was");
    Click(w().Btn_Donwload());
    EXPECT_EQ(sim_->ReadLine(3s), kFrameHex);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ResultIs(c.text); }, 3000));
    linktest::LoopTurns().Wait();  // nothing waiting at the port undoes it
    EXPECT_EQ(w().Txt_RX().Text(), c.text);
    EXPECT_EQ(w().Txt_RX().BackColor(), c.back);
    EXPECT_EQ(w().Lbl_ErrMsg().Text(), *c.text ? "" : "as it was");
  }
}

// The button shows an answer that is already there when it reads, and the data-available event
// one that comes later; a good or a bad answer shows the same either way.
TEST_F(Download, AnAnswerShowsTheSameWhetherAlreadyThereOrLate) {
  struct Case {
    const char* waiting;  // bytes on the line before the press, or null for a late answer
    std::vector<std::string> sim;
    const char* text;
    Color back;
  };
  const std::vector<Case> cases = {
      {"\x06", {}, kSuccess, kGreen},
      {"X", {}, kReadError, kRed},
      {nullptr, {"--answer=ack", "--delay=500"}, kSuccess, kGreen},
      {nullptr, {"--answer=garbage", "--delay=500"}, kReadError, kRed},
  };
  FillRows();
  OpenCom();
  ASSERT_TRUE(w().Serial1().IsOpen());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    w().Lbl_ErrMsg().SetText("kept until the answer");
    sim_.reset();
    if (c.waiting) {
      ASSERT_EQ(write(far_, c.waiting, 1), 1);
      ASSERT_TRUE(linktest::PollUntil([&] { return w().Serial1().BytesAvailable() == 1; }));
    } else {
      StartSim(c.sim);
    }
    // Pressed in code, the handler runs to its end before any event of the port is seen.
    w().Btn_Donwload().Push();
    if (c.waiting) {
      EXPECT_EQ(w().Txt_RX().Text(), c.text);
      EXPECT_EQ(w().Txt_RX().BackColor(), c.back);
      EXPECT_EQ(w().Lbl_ErrMsg().Text(), "");
      EXPECT_EQ(HexOf(Drain(far_)), kFrameHex);
      linktest::LoopTurns().Wait();  // the bytes the button read raise no later "No Feedback"
    } else {
      // Nothing there yet: grey, empty, the error line as it was, until the answer comes.
      EXPECT_EQ(w().Txt_RX().Text(), "");
      EXPECT_EQ(w().Txt_RX().BackColor(), kGrey);
      EXPECT_EQ(w().Lbl_ErrMsg().Text(), "kept until the answer");
      EXPECT_EQ(sim_->ReadLine(3s), kFrameHex);
      EXPECT_TRUE(QTest::qWaitFor([&] { return ResultIs(c.text); }, 3000));
      EXPECT_EQ(w().Lbl_ErrMsg().Text(), "");
    }
    EXPECT_EQ(w().Txt_RX().Text(), c.text);
    EXPECT_EQ(w().Txt_RX().BackColor(), c.back);
  }
}

// An ACK left in the adapter from before the port was opened answers nothing this editor sent:
// it must not turn a download that the remote control refuses into a success.
TEST_F(Download, BytesWaitingBeforeOpenComAreNoAnswer) {
  FillRows();
  ASSERT_EQ(write(far_, "\x06", 1), 1);
  std::this_thread::sleep_for(100ms);
  OpenCom();
  ASSERT_TRUE(w().Serial1().IsOpen());
  Drain(far_, 100ms);  // the line's echo of the byte, from before the port was set up
  StartSim({"--answer=nak", "--delay=500"});
  w().Btn_Donwload().Push();
  EXPECT_EQ(w().Txt_RX().Text(), "");
  EXPECT_EQ(w().Txt_RX().BackColor(), kGrey);
  EXPECT_EQ(sim_->ReadLine(3s), kFrameHex);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ResultIs(kFailed); }, 3000));
}

TEST_F(Download, RowsNotFitToSendAreRefusedAndNothingIsSent) {
  struct Case {
    std::vector<std::pair<int, const char*>> ticked;
    std::vector<std::pair<int, const char*>> unticked;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{}, {{0, "HELLO"}}, "Please Enter At Least One Message."},
      {{{1, ""}, {5, ""}}, {}, "Please Enter At Least One Message."},
      {{{0, "HI"}, {2, ""}, {6, ""}}, {{4, ""}}, " Line# 3 Line# 7 is empty."},
      // A file can bring control characters into a row; the frame would carry them to the sign.
      {{{0, "HI"},
        {3,
         "A\x02"
         "B"},
        {5, "\x04"}},
       {{1, "\x01"}},
       " Line# 4 Line# 6 holds a control character."},
  };
  StartSim();
  OpenCom();
  for (const auto& c : cases) {
    for (int i = 0; i < 8; ++i) {
      w().Txt_Msg(i).SetText("");
      w().Chk_Msg(i).SetState(0);
    }
    for (auto [row, text] : c.ticked) {
      w().Txt_Msg(row).SetText(text);
      w().Chk_Msg(row).SetState(1);
    }
    for (auto [row, text] : c.unticked) w().Txt_Msg(row).SetText(text);
    w().Txt_RX().SetText("from before");
    Click(w().Btn_Donwload());
    EXPECT_EQ(w().Lbl_ErrMsg().Text(), c.message);
    EXPECT_EQ(w().Lbl_ErrMsg().TextColor(), kRed);
    EXPECT_EQ(w().Txt_RX().Text(), "");
    EXPECT_EQ(w().Txt_RX().BackColor(), kGrey);
  }
  EXPECT_EQ(sim_->ReadLine(300ms), std::nullopt);  // no frame went out
}

TEST_F(Download, APortNameOfNoDeviceFailsWithAMessageAndChangesNothing) {
  for (const char* typed : {"zzzz", ""}) {
    messages_.clear();
    if (!w().GroupBox_COM().Visible()) w()._FileProMode_Action();
    w().Lbl_ErrMsg().SetText("kept");
    TypeSerialNumber(typed);
    Click(w().Btn_OpenCom());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], "The COM Port " + Uppercase(typed) + " Open Failed!");
    EXPECT_FALSE(w().Serial1().IsOpen());
    ExpectPortControls(false);
    EXPECT_EQ(w().Lbl_ErrMsg().Text(), "kept");
  }
  EXPECT_EQ(messages_[0], "The COM Port  Open Failed!");
}

TEST_F(Download, APortHeldByAnotherProcessFailsUntilItIsLetGo) {
  int held = open(adapter_.devicePath.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  {
    ChildProcess holder({"/bin/sleep", "60"}, held);
    close(held);
    OpenCom();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], "The COM Port A1B2C3 Open Failed!");
    ExpectPortControls(false);
  }
  Click(w().Btn_OpenCom());
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(w().Serial1().IsOpen());
  ExpectPortControls(true);
}

TEST_F(Download, AnAdapterGoneBeforeTheDownloadWritesNothingAndSaysSo) {
  FillRows();
  OpenCom();
  ASSERT_TRUE(w().Serial1().IsOpen());
  bed_->Unplug(adapter_);
  Click(w().Btn_Donwload());
  ExpectToldTheWriteFailed();
  EXPECT_FALSE(w().Serial1().IsOpen());
  EXPECT_EQ(Drain(far_), "");
  EXPECT_EQ(w().Txt_RX().Text(), "");
  EXPECT_EQ(w().Txt_RX().BackColor(), kGrey);
  ExpectPortControls(true);  // the next press tries again

  // The window goes on working.
  Click(w().Btn_CloseCom());
  ExpectPortControls(false);
  EXPECT_EQ(w().Lbl_COM().Text(), kCantWrite);
}

// Pulled while the frame goes out, the adapter takes the write or its flush down with it: the
// user is told as for a port that would not open, and the port controls stay as they were.
TEST_F(Download, AnAdapterPulledWhileTheFrameGoesOutSaysSo) {
  FillRows();
  int port = 1;
  for (bool afterTheBytes : {false, true}) {
    SCOPED_TRACE(afterTheBytes ? "after the bytes" : "before the bytes");
    const std::string serial = "PULL" + std::to_string(port);
    auto adapter = bed_->Add({.serial = serial, .port = port, .tty = port});
    ++port;
    if (!w().GroupBox_COM().Visible()) w()._FileProMode_Action();
    TypeSerialNumber(serial.c_str());
    Click(w().Btn_OpenCom());
    ASSERT_TRUE(w().Serial1().IsOpen());
    w().Lbl_COM().SetBold(false);
    w().Lbl_COM().SetText("Remote control connected successfully!");
    w().Lbl_COM().SetTextColor(kGreen);

    pull::afterTheBytes = afterTheBytes;
    pull::unplug = [&] {
      bed_->Unplug(adapter);
      bed_->HangUp(adapter);
    };
    pull::armed = true;
    w().Btn_Donwload().Push();
    EXPECT_FALSE(pull::armed) << "the frame was never written";
    ExpectToldTheWriteFailed();
    EXPECT_EQ(w().Txt_RX().Text(), "");
    EXPECT_EQ(w().Txt_RX().BackColor(), kGrey);
    ExpectPortControls(true);

    linktest::LoopTurns().Wait();  // the hang-up seen by the port changes nothing more
    EXPECT_EQ(w().Txt_RX().Text(), "");
    Click(w().Btn_CloseCom());
    ExpectPortControls(false);
  }
  pull::armed = false;
  pull::unplug = nullptr;
}

// Megabytes of noise in place of an answer is read in bounded steps with the loop turning
// between them (the window repaints), and shows as a bad answer.
TEST_F(Download, AFloodFromTheRemoteControlDoesNotFreezeTheWindow) {
  // Four times what one read of the port may take, so that it takes several.
  StartSim({"--flood=" + std::to_string(4 * Serial::kMaxHeld), "--count=1"});
  FillRows();
  OpenCom();
  linktest::LoopTurns loop;
  int steps = 0, stepsWithoutATurn = 0;
  long turnsAtLastStep = -1;
  w().Serial1().DataAvailable = [&](Serial& s) {
    ++steps;
    stepsWithoutATurn += loop.Count() == turnsAtLastStep;
    turnsAtLastStep = loop.Count();
    w().Serial1_DataAvailable(s);
  };
  Click(w().Btn_Donwload());
  // The simulator ends once its whole flood has gone into the line.
  ASSERT_TRUE(QTest::qWaitFor([&] { return sim_->Exited(); }, 60000));
  loop.Wait();
  EXPECT_GE(steps, 3);
  EXPECT_EQ(stepsWithoutATurn, 0);
  EXPECT_EQ(w().Txt_RX().Text(), kReadError);
  Click(w().Btn_CloseCom());
  ExpectPortControls(false);
}

// A frame far longer than the line takes at once (a row from a large file): the press returns
// at once, the window goes on working while the frame goes out, a second press sends nothing,
// and the steps after the write still run, in order, once the last byte has gone.
TEST_F(Download, ALongFrameGoesOutWhileTheWindowGoesOn) {
  String text;
  while (text.size() < (1 << 20)) text += "THE QUICK BROWN FOX JUMPS OVER 13 LAZY DOGS.";
  linktest::LoopTurns loop;

  DownloadOneRow(text);  // nobody reads the far side yet: the line backs up
  EXPECT_TRUE(w().Serial1().Sending());
  EXPECT_GT(w().Serial1().BytesLeftToWrite(), 0u);
  EXPECT_EQ(w().Txt_RX().BackColor(), kGrey);
  const long turnsBefore = loop.Count();
  loop.Wait();
  EXPECT_GT(loop.Count(), turnsBefore);
  w().Txt_RX().SetText("from before");
  Click(w().Btn_Donwload());  // ignored while the frame goes out
  EXPECT_EQ(w().Txt_RX().Text(), "from before");
  QTest::keyClicks(w().Txt_Msg(7).NativeWidget(), "TYPED");
  EXPECT_EQ(w().Txt_Msg(7).Text(), "TYPED");
  w().Txt_RX().SetText("");

  // The simulator checks the frame's structure and checksum: its ACK says the frame came whole.
  StartQuietSim({"--count=1"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return ResultIs(kSuccess); }, 120000));
  EXPECT_FALSE(w().Serial1().Sending());
  EXPECT_EQ(w().Txt_RX().BackColor(), kGreen);
  EXPECT_NE(w().Lbl_COM().Text(), kCantWrite);
  EXPECT_TRUE(sim_->Exited() || sim_->ReadLine(5s) == std::nullopt);
  EXPECT_EQ(Drain(far_), "");  // one frame only
}

// CLOSE COM while a frame goes out cuts it off, and the user is told so; the port opens again
// and the next download goes out whole.  The window closed in the middle of a frame closes the
// port with it, and nothing is raised on the window that went.
TEST_F(Download, ClosingDuringALongDownloadDropsTheRestAndSaysSo) {
  linktest::LoopTurns loop;
  DownloadOneRow(String(1 << 20, 'B'));
  ASSERT_TRUE(w().Serial1().Sending());
  Click(w().Btn_CloseCom());
  EXPECT_FALSE(w().Serial1().Sending());
  ExpectPortControls(false);
  ExpectToldTheWriteFailed();
  Drain(far_);
  loop.Wait();
  EXPECT_EQ(w().Txt_RX().Text(), "");
  EXPECT_EQ(w().Txt_RX().BackColor(), kGrey);

  Click(w().Btn_OpenCom());
  ASSERT_TRUE(w().Serial1().IsOpen());
  w().Txt_Msg(0).SetText("AGAIN");
  StartSim();
  Click(w().Btn_Donwload());
  ASSERT_TRUE(QTest::qWaitFor([&] { return ResultIs(kSuccess); }, 10000));

  w().Txt_Msg(0).SetText(String(1 << 20, 'C'));
  sim_.reset();
  Click(w().Btn_Donwload());
  ASSERT_TRUE(w().Serial1().Sending());
  Window::DestroyAll();  // the window closed in the middle of the frame
  loop.Wait();
  w_ = &Main::Instance();
  EXPECT_FALSE(w().Serial1().IsOpen());
}

// The port re-pointed while a frame goes out (the adapter plugged again, here with another
// node, and the port named after the serial-number field) cuts the frame off: the user is
// told, and the next download goes to the adapter that is there now.
TEST_F(Download, APortRePointedDuringALongDownloadSaysSo) {
  DownloadOneRow(String(1 << 20, 'R'));
  ASSERT_TRUE(w().Serial1().Sending());
  bed_->Unplug(adapter_);
  auto again = bed_->Add({.serial = "A1B2C3", .port = 1, .tty = 1});
  w().Btn_OpenCom().Push();  // as the detection presses it, the port still open
  EXPECT_FALSE(w().Serial1().Sending());
  ExpectToldTheWriteFailed();
  EXPECT_TRUE(messages_.empty());
  ExpectPortControls(true);

  FillRows();
  StartSim({}, bed_->OtherSide(again));
  Click(w().Btn_Donwload());
  EXPECT_EQ(sim_->ReadLine(5s), kFrameHex);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ResultIs(kSuccess); }, 5000));
}

// The adapter holds the frame in its own queue and sends it on at the line's pace.  The press
// returns at once, and nothing waits for the queue while it holds bytes (the window would hang
// for as long as the line takes); a queue that keeps shrinking is progress, however much longer
// than the stall limit the whole frame takes.  The steps after the write run once it is empty.
TEST_F(Download, TheWindowNeverWaitsWhileTheAdapterHoldsTheFrame) {
  linktest::HeldQueueDevice device;
  StartSim();
  w().Serial1().SetStallLimitMs(600);
  linktest::LoopTurns loop;
  DownloadOneRow(String(200, 'Q'));
  EXPECT_TRUE(w().Serial1().Sending());
  EXPECT_EQ(w().Serial1().BytesLeftToWrite(), 0u);
  EXPECT_GT(device.Queued(), 200u);  // the whole frame handed over at once
  const long turnsBefore = loop.Count();
  QTest::qWait(150);
  EXPECT_GT(loop.Count(), turnsBefore + 3);
  EXPECT_TRUE(w().Serial1().Sending());
  EXPECT_EQ(w().Txt_RX().Text(), "");

  device.SetPace(1);  // one byte every 10 ms: the frame takes several stall limits
  EXPECT_TRUE(QTest::qWaitFor([&] { return ResultIs(kSuccess); }, 10000));
  EXPECT_EQ(device.DrainsWhileQueued(), 0);
  EXPECT_GE(device.Drains(), 1);  // the flush after the write, once the queue was empty
  EXPECT_EQ(device.Drops(), 0);
  EXPECT_NE(w().Lbl_COM().Text(), kCantWrite);
}

// A frame the line stops taking fails at the stall limit, and what the adapter still holds of
// it is dropped: the next frame reaches the remote control alone, not behind the first.
TEST_F(Download, AFailedSendLeavesNothingInTheAdapterForTheNextFrame) {
  linktest::HeldQueueDevice device;
  StartSim();
  w().Serial1().SetStallLimitMs(300);
  DownloadOneRow("HELD IN THE ADAPTER", 5);
  ASSERT_TRUE(w().Serial1().Sending());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w().Serial1().Sending(); }, 10000));
  EXPECT_EQ(w().Lbl_COM().Text(), kCantWrite);
  EXPECT_EQ(device.Queued(), 0u);
  EXPECT_GE(device.Drops(), 1);
  EXPECT_EQ(device.DrainsWhileQueued(), 0);
  ExpectPortControls(true);

  device.SetPace(4096);
  w().Txt_Msg(5).SetText("");
  w().Chk_Msg(5).SetState(0);
  FillRows();
  Click(w().Btn_Donwload());
  // The line runs with the window's loop, which reading the simulator's line would hold.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w().Serial1().Sending(); }, 5000));
  EXPECT_EQ(sim_->ReadLine(5s), kFrameHex);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ResultIs(kSuccess); }, 5000));
}

// A line that takes nothing at all (the far side never reads) fails the download as a write
// that failed, and the next press tries again.
TEST_F(Download, ALineThatTakesNothingFailsTheDownload) {
  w().Serial1().SetStallLimitMs(300);
  DownloadOneRow(String(1 << 20, 'D'));
  ASSERT_TRUE(w().Serial1().Sending());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w().Serial1().Sending(); }, 60000));
  EXPECT_EQ(w().Lbl_COM().Text(), kCantWrite);
  EXPECT_EQ(w().Txt_RX().Text(), "");
  ExpectPortControls(true);

  Drain(far_);
  w().Txt_Msg(0).SetText("HI");
  StartSim();
  Click(w().Btn_Donwload());
  EXPECT_TRUE(QTest::qWaitFor([&] { return ResultIs(kSuccess); }, 10000));
}

TEST_F(Download, CloseComRestoresTheControlsAndLeavesTheStatusLinesAlone) {
  StartSim();
  FillRows();
  OpenCom();
  Click(w().Btn_Donwload());
  ASSERT_TRUE(QTest::qWaitFor([&] { return ResultIs(kSuccess); }, 3000));
  w().Lbl_COM().SetText("Remote control connected successfully!");
  w().Lbl_ErrMsg().SetText("stays");

  Click(w().Btn_CloseCom());
  EXPECT_FALSE(w().Serial1().IsOpen());
  ExpectPortControls(false);
  EXPECT_EQ(w().Lbl_COM().Text(), "Remote control connected successfully!");
  EXPECT_EQ(w().Lbl_ErrMsg().Text(), "stays");
  EXPECT_EQ(w().Txt_RX().Text(), kSuccess);
  EXPECT_EQ(w().Txt_RX().BackColor(), kGreen);

  // And it opens again.
  Click(w().Btn_OpenCom());
  EXPECT_TRUE(w().Serial1().IsOpen());
  ExpectPortControls(true);
}

// File > Save and the close of the window open Serial1 on the port named by the serial-number
// field, as OPEN COM would, and ignore the outcome.
TEST_F(Download, SaveAndCloseOpenThePortOfTheSerialField) {
  w().TextField_Com().SetText("A1B2C3");
  auto heldElsewhere = [&] {
    Serial other;
    other.SetSerialPort(System::SerialPort("/dev/tty.usbserial-A1B2C3"));
    return !other.Open();
  };
  ASSERT_FALSE(w().Serial1().IsOpen());
  w()._FileSave_Action();  // refused for lack of text, but the port opens first
  EXPECT_EQ(messages_, std::vector<String>{"Please at least input one message!"});
  EXPECT_TRUE(w().Serial1().IsOpen());
  EXPECT_TRUE(heldElsewhere());
  ExpectPortControls(false);  // the port controls are left as they were

  w().Serial1().Close();
  EXPECT_FALSE(w().Event_CancelClose(false));
  EXPECT_TRUE(w().Serial1().IsOpen());
  EXPECT_TRUE(heldElsewhere());

  // A field naming no port leaves Serial1 without one, and closed.
  w().TextField_Com().SetText("NOSUCH");
  w()._FileSave_Action();
  EXPECT_FALSE(w().Serial1().IsOpen());
  EXPECT_FALSE(heldElsewhere());
}

// The adapter swapped for another with the same serial number: the name now leads to another
// device, and the next open goes there, not to the descriptor of the one that went (which the
// emulation keeps working, so a frame sent there would be seen).
TEST_F(Download, APortNameThatMovesToAnotherDeviceIsFollowed) {
  FillRows();
  OpenCom();
  ASSERT_TRUE(w().Serial1().IsOpen());
  bed_->Unplug(adapter_);
  auto second = bed_->Add({.serial = "A1B2C3", .port = 1, .tty = 1});
  const int secondFar = bed_->OtherSide(second);
  ASSERT_GE(secondFar, 0);

  w()._FileSave_Action();  // points Serial1 at the name again
  StartSim({}, secondFar);
  w().Btn_Donwload().Push();
  EXPECT_EQ(sim_->ReadLine(10s), kFrameHex);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ResultIs(kSuccess); }, 10000));
  EXPECT_EQ(Drain(far_, 100ms), "");
}
