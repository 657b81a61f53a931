// The remote-control simulator seen from the editor's end of the line: over a socat pair of
// pseudo-terminals (no umockdev) and over a fake adapter's emulated tty.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "FakeAdapterBed.h"

using namespace std::chrono_literals;
using linktest::ChildProcess;
using linktest::HexOf;
using linktest::PtyPair;
using linktest::RemoteSimArgs;

namespace {

const std::string kFrame("\x02\x31\x4D\x01\x30\x31\x33\x05\x42\x31\x48\x49\x00\x04\x3C", 15);

// The editor's end, opened raw.
class EditorEnd {
 public:
  explicit EditorEnd(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_NOCTTY)) {
    termios t{};
    if (fd_ >= 0 && tcgetattr(fd_, &t) == 0) {
      cfmakeraw(&t);
      tcsetattr(fd_, TCSANOW, &t);
    }
  }
  ~EditorEnd() {
    if (fd_ >= 0) close(fd_);
  }
  bool Ok() const { return fd_ >= 0; }
  void Send(const std::string& s) { ASSERT_EQ(write(fd_, s.data(), s.size()), ssize_t(s.size())); }
  // Whatever arrives until the line has been quiet for `quiet`.
  std::string Receive(std::chrono::milliseconds first, std::chrono::milliseconds quiet = 150ms) {
    return linktest::Drain(fd_, first, quiet);
  }

 private:
  int fd_;
};

}  // namespace

TEST(RemoteSimOverPtyPair, AnswersAsToldAndPrintsEachFrame) {
  struct Case {
    std::vector<std::string> options;
    std::string frame;
    std::string answer;
  };
  std::string badSum = kFrame;
  badSum.back() = 0x3D;
  const std::vector<Case> cases = {
      {{}, kFrame, "\x06"},
      {{}, badSum, "\x15"},
      {{"--answer=nak"}, kFrame, "\x15"},
      {{"--answer=garbage", "--garbage=41"}, kFrame, "A"},
      {{"--answer=silent"}, kFrame, ""},
      {{"--trailing=3"}, kFrame, "\x06ZZZ"},
  };
  PtyPair pair;
  ASSERT_TRUE(pair.Ready());
  for (const auto& c : cases) {
    auto options = c.options;
    options.insert(options.end(), {"--hex", "--quiet", "--ready", pair.RemoteEnd()});
    ChildProcess sim(RemoteSimArgs(options));
    EditorEnd editor(pair.EditorEnd());
    ASSERT_TRUE(editor.Ok());
    ASSERT_EQ(sim.ReadLine(10s), "ready");
    editor.Send(c.frame);
    EXPECT_EQ(sim.ReadLine(3s), HexOf(c.frame)) << c.options.size();
    EXPECT_EQ(editor.Receive(c.answer.empty() ? 300ms : 3s), c.answer);
  }
}

// The answer waits for what holds it back: a delay, or a paced line.  At 300 baud the frame's 15
// bytes take half a second on the line, read a few at a time, and still come whole (the answer
// checks the frame).
TEST(RemoteSimOverPtyPair, TheAnswerComesNoSoonerThanItsDelayOrItsLineTime) {
  struct Case {
    const char* option;
    std::chrono::milliseconds atLeast;
  };
  for (const Case& c : {Case{"--delay=400", 400ms}, Case{"--pace=300", 450ms}}) {
    PtyPair pair;
    ASSERT_TRUE(pair.Ready());
    ChildProcess sim(RemoteSimArgs({c.option, "--quiet", "--ready", pair.RemoteEnd()}));
    EditorEnd editor(pair.EditorEnd());
    ASSERT_EQ(sim.ReadLine(10s), "ready") << c.option;
    auto start = std::chrono::steady_clock::now();
    editor.Send(kFrame);
    EXPECT_EQ(editor.Receive(3s), "\x06") << c.option;
    EXPECT_GE(std::chrono::steady_clock::now() - start, c.atLeast) << c.option;
  }
}

TEST(RemoteSimOnFakeAdapter, PlaysTheRemoteControlOnTheEmulatedTty) {
  if (!tde::test::FakeAdapterBed::Active()) GTEST_SKIP() << "run under umockdev-wrapper";
  tde::test::FakeAdapterBed bed;
  auto adapter = bed.AddFtdiAdapter("A1B2C3");
  int otherSide = bed.OtherSide(adapter);
  ASSERT_GE(otherSide, 0);
  ChildProcess sim(RemoteSimArgs({"--fd=3", "--hex", "--quiet"}), otherSide);
  EditorEnd editor(adapter.devicePath);
  ASSERT_TRUE(editor.Ok());
  editor.Send(kFrame);
  EXPECT_EQ(sim.ReadLine(3s), HexOf(kFrame));
  EXPECT_EQ(editor.Receive(3s), "\x06");
}

TEST(RemoteSimWithFakeAdapter, RunsAProgramThatFindsTheAdapterAndIsAnswered) {
  // The program (a shell here) sees the fake adapter on USB and talks to it through its tty.
  ChildProcess sim(RemoteSimArgs(
      {"--hex", "--quiet", "--fake-adapter=A1B2C3", "--", "/bin/sh", "-c",
       "echo \"$(cat /sys/bus/usb/devices/1-1/serial)\"; exec 3<>/dev/ttyUSB0; stty raw -echo <&3; "
       "printf '\\002\\061M\\004x' >&3; dd bs=1 count=1 <&3 2>/dev/null | od -An -tx1"}));
  std::vector<std::string> lines;
  while (auto line = sim.ReadLine(5s)) lines.push_back(*line);
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{" 06", "02 31 4D 04 78", "A1B2C3"}));
  // Its output ends a moment before the simulator itself does, which ends with the program.
  EXPECT_EQ(sim.Wait(), 0);
}
