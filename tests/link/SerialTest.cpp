// The Serial control over a fake adapter's emulated tty (umockdev) and over a plain
// pseudo-terminal pair: opening by name only, exclusive use, the answer to an open of an open
// port, reads, writes and the DataAvailable event; and the device calls it sends through.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QTest>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <climits>
#include <filesystem>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "FakeAdapterBed.h"
#include "LoopTurns.h"
#include "gui/Serial.h"
#include "io/SerialDevice.h"
#include "tde/UniqueFd.h"

using namespace std::chrono_literals;
using linktest::Drain;
using tde::test::FakeAdapterBed;

namespace {

void Put(int fd, const std::string& s) {
  ASSERT_EQ(write(fd, s.data(), s.size()), static_cast<ssize_t>(s.size()));
}

// A pseudo-terminal pair: the test holds the master, the far side of the line; the slave is
// the port's side.
struct PtyPair {
  PtyPair() : master(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)) {
    if (master && grantpt(master.get()) == 0 && unlockpt(master.get()) == 0)
      slave = ptsname(master.get());
  }
  // The port's side, opened and set raw as the port opens its line: bytes are taken as they
  // come, not as lines.
  tde::UniqueFd OpenRawSlave() const {
    tde::UniqueFd fd(open(slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    termios raw{};
    if (!fd || tcgetattr(fd.get(), &raw) != 0) return {};
    cfmakeraw(&raw);
    if (tcsetattr(fd.get(), TCSANOW, &raw) != 0) return {};
    return fd;
  }
  tde::UniqueFd master;
  std::string slave;  // empty when the pair could not be made
};

class SerialOnAdapter : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FakeAdapterBed::Active()) GTEST_SKIP() << "run under umockdev-wrapper";
    bed_.emplace();
    adapter_ = bed_->AddFtdiAdapter("A1B2C3");
    far_ = bed_->OtherSide(adapter_);
    ASSERT_GE(far_, 0);
  }
  rt::Ref<SerialPortInfo> Port() { return System::SerialPort("/dev/tty.usbserial-A1B2C3"); }

  std::optional<FakeAdapterBed> bed_;
  tde::test::FakeAdapter adapter_;
  int far_ = -1;
};

}  // namespace

TEST_F(SerialOnAdapter, WithoutADeviceOpenFails) {
  Serial s;
  EXPECT_FALSE(s.Open());
  for (const char* name : {"/dev/tty.usbserial-NOSUCH", "/dev/ttyUSB0", "/dev/null"}) {
    s.SetSerialPort(System::SerialPort(name));
    EXPECT_FALSE(s.SerialPort()) << name;
    EXPECT_FALSE(s.Open()) << name;
  }
  EXPECT_EQ(System::SerialPortCount(), 1);
}

TEST_F(SerialOnAdapter, WritesReadsAndRaisesDataAvailableOnlyForWaitingBytes) {
  Serial s;
  int raised = 0;
  String readInHandler;
  s.DataAvailable = [&](Serial& sender) {
    ++raised;
    readInHandler += sender.ReadAll();
  };
  s.SetSerialPort(Port());
  ASSERT_TRUE(s.Open());
  s.Write(String("\x02\x31\x4D\x04\x78", 5));
  s.Flush();
  EXPECT_EQ(Drain(far_), String("\x02\x31\x4D\x04\x78", 5));

  Put(far_, "\x06");
  ASSERT_TRUE(QTest::qWaitFor([&] { return raised > 0; }, 3000));
  EXPECT_EQ(readInHandler, "\x06");

  // Bytes that a read has taken before the event loop saw them raise nothing.
  raised = 0;
  Put(far_, "\x15rest");
  ASSERT_TRUE(linktest::PollUntil([&] { return s.BytesAvailable() == 5; }));
  EXPECT_EQ(s.ReadAll(), "\x15rest");
  linktest::LoopTurns().Wait();
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(s.ReadAll(), "");
}

TEST_F(SerialOnAdapter, OpenOnAnOpenPortKeepsItOpenUntilTheDeviceGoes) {
  Serial s;
  s.SetSerialPort(Port());
  ASSERT_TRUE(s.Open());
  EXPECT_TRUE(s.Open());
  EXPECT_TRUE(s.IsOpen());
  s.Write("A");
  EXPECT_EQ(Drain(far_), "A");  // still the same open line

  bed_->Unplug(adapter_);
  EXPECT_FALSE(s.Open());
  EXPECT_FALSE(s.IsOpen());
  EXPECT_FALSE(s.Write("B"));  // a closed port writes nothing
  EXPECT_EQ(Drain(far_, 100ms), "");
}

TEST_F(SerialOnAdapter, AWriteOrAFlushOnACutLineFailsAndSaysWhy) {
  Serial s;
  s.SetSerialPort(Port());
  ASSERT_TRUE(s.Open());
  EXPECT_TRUE(s.Write("A"));
  EXPECT_TRUE(s.Flush());
  EXPECT_EQ(s.LastErrorCode(), 0);

  bed_->Unplug(adapter_);
  bed_->HangUp(adapter_);
  EXPECT_FALSE(s.Write("B"));
  EXPECT_EQ(s.LastErrorCode(), EIO);
  EXPECT_FALSE(s.Flush());
  EXPECT_EQ(s.LastErrorCode(), EIO);
  EXPECT_FALSE(s.Open());

  EXPECT_FALSE(s.Write("C"));
  EXPECT_EQ(s.LastErrorCode(), EBADF);
  EXPECT_TRUE(s.Flush());  // a closed port has nothing waiting to go
}

TEST_F(SerialOnAdapter, IsOpenedForOneUserAtATime) {
  Serial first, second;
  first.SetSerialPort(Port());
  second.SetSerialPort(Port());
  ASSERT_TRUE(first.Open());
  EXPECT_FALSE(second.Open());
  first.Close();
  EXPECT_TRUE(second.Open());
  second.Close();

  // Another process holding the port (here a child that inherited a locked descriptor).
  int held = open(adapter_.devicePath.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  {
    linktest::ChildProcess holder({"/bin/sleep", "60"}, held);
    close(held);
    EXPECT_FALSE(first.Open());
    EXPECT_FALSE(first.IsOpen());
  }
  EXPECT_TRUE(first.Open());
}

TEST_F(SerialOnAdapter, PointingAnOpenPortElsewhereClosesIt) {
  auto second = bed_->AddFtdiAdapter("FT99XY", 1);
  Serial s;
  s.SetSerialPort(Port());
  ASSERT_TRUE(s.Open());
  s.SetSerialPort(Port());  // the same device again: stays open
  EXPECT_TRUE(s.IsOpen());
  s.SetSerialPort(System::SerialPort("/dev/tty.usbserial-FT99XY"));
  EXPECT_FALSE(s.IsOpen());
  ASSERT_TRUE(s.Open());
  s.Write("B");
  EXPECT_EQ(Drain(bed_->OtherSide(second)), "B");
  EXPECT_EQ(Drain(far_, 100ms), "");
}

// An adapter plugged again into another USB port may get the node and the name it had before:
// it is another device all the same (udev's path differs), and the port open on the one that
// went lets it go, whether it is pointed at the name again or asked to open as it is.
TEST_F(SerialOnAdapter, AnAdapterPluggedAgainUnderTheSameNodeIsANewPort) {
  Serial s;
  s.SetSerialPort(Port());
  ASSERT_TRUE(s.Open());
  tde::test::FakeAdapter gone = adapter_;
  for (int usbPort : {1, 2}) {
    SCOPED_TRACE(usbPort);
    bed_->Unplug(gone);
    gone = bed_->Add({.serial = "A1B2C3", .port = usbPort, .tty = 0});
    ASSERT_NE(gone.ttySysPath, adapter_.ttySysPath);
    ASSERT_EQ(gone.devicePath, adapter_.devicePath);
    rt::Ref<SerialPortInfo> again = Port();
    ASSERT_TRUE(again);
    ASSERT_EQ(again->DevicePath(), s.SerialPort()->DevicePath());
    if (usbPort == 1) {
      s.SetSerialPort(again);
      EXPECT_FALSE(s.IsOpen());
    } else {
      EXPECT_FALSE(s.Open());
      EXPECT_FALSE(s.IsOpen());
      s.SetSerialPort(again);
    }
    ASSERT_TRUE(s.Open());  // the adapter that is there now
  }
}

// Closing the port cuts off the send that is going out: it ends as a failed send does, at
// once, and once.  A port that is destroyed (its window closed) tells nobody.
TEST_F(SerialOnAdapter, ACloseCutsOffASendAndSaysSo) {
  Serial s;
  std::vector<bool> ends;
  s.SendComplete = [&](Serial& port, bool allSent) {
    ends.push_back(allSent);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.Sending());
  };
  s.SetSerialPort(Port());
  ASSERT_TRUE(s.Open());
  ASSERT_TRUE(s.Write(String(1 << 20, 'S')));  // nobody reads the far side: the line backs up
  ASSERT_TRUE(s.Sending());
  s.Close();
  EXPECT_EQ(ends, std::vector<bool>{false});
  EXPECT_EQ(s.LastErrorCode(), ECANCELED);
  linktest::LoopTurns().Wait();
  EXPECT_EQ(ends.size(), 1u);
  s.Close();  // nothing was going out
  EXPECT_EQ(ends.size(), 1u);

  Drain(far_);
  {
    Serial destroyed;
    destroyed.SendComplete = [&](Serial&, bool) { ADD_FAILURE() << "raised while destroyed"; };
    destroyed.SetSerialPort(Port());
    ASSERT_TRUE(destroyed.Open());
    ASSERT_TRUE(destroyed.Write(String(1 << 20, 'T')));
    ASSERT_TRUE(destroyed.Sending());
  }
  linktest::LoopTurns().Wait();
}

// The handler of a send's end may close the port, which destroys the sender while its own
// stall timer is delivering the call: it ends once, cleanly, and nothing fires after.
TEST_F(SerialOnAdapter, ASendCompleteThatClosesThePortEndsCleanly) {
  Serial s;
  s.SetSerialPort(Port());
  ASSERT_TRUE(s.Open());
  s.SetStallLimitMs(200);
  int raised = 0;
  bool sentAll = true;
  s.SendComplete = [&](Serial& port, bool allSent) {
    ++raised;
    sentAll = allSent;
    port.Close();
  };
  ASSERT_TRUE(s.Write(String(1 << 20, 'S')));  // nobody reads the far side: the line backs up
  ASSERT_TRUE(s.Sending());
  ASSERT_TRUE(QTest::qWaitFor([&] { return raised > 0; }, 60000));
  linktest::LoopTurns().Wait();
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(sentAll);
  EXPECT_EQ(s.LastErrorCode(), ETIMEDOUT);
  EXPECT_FALSE(s.IsOpen());
  EXPECT_FALSE(s.Sending());
}

TEST_F(SerialOnAdapter, AFloodIsReadInBoundedSteps) {
  Serial s;
  size_t total = 0;
  size_t largest = 0;
  s.DataAvailable = [&](Serial& sender) {
    String got = sender.ReadAll();
    total += got.size();
    largest = std::max(largest, got.size());
  };
  s.SetSerialPort(Port());
  ASSERT_TRUE(s.Open());
  const size_t flood = 4 * Serial::kMaxHeld;  // more than any one read may take
  linktest::ChildProcess sim(linktest::RemoteSimArgs({"--fd=3", "--quiet", "--count=1",
                                                      "--flood=" + std::to_string(flood)}),
                             far_);
  linktest::LoopTurns loop;
  int steps = 0, stepsWithoutATurn = 0;
  long turnsAtLastStep = -1;
  s.DataAvailable = [&](Serial& sender) {
    ++steps;
    stepsWithoutATurn += loop.Count() == turnsAtLastStep;
    turnsAtLastStep = loop.Count();
    String got = sender.ReadAll();
    total += got.size();
    largest = std::max(largest, got.size());
  };
  s.Write(String("\x02\x31\x4D\x04\x78", 5));
  // The window's loop turns between the reads: none of them holds it for the whole flood.
  EXPECT_TRUE(QTest::qWaitFor([&] { return total >= flood; }, 60000)) << total;
  EXPECT_EQ(total, flood);
  EXPECT_LE(largest, Serial::kMaxHeld);
  EXPECT_GE(steps, 4);
  EXPECT_EQ(stepsWithoutATurn, 0);
}

// The descriptor this process holds on path (the port's own), or -1.
int DescriptorOn(const std::string& path) {
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (std::filesystem::read_symlink(e.path(), ec) == path) return std::stoi(e.path().filename());
  }
  return -1;
}

// The second road, without umockdev: a pseudo-terminal that udev does not list, reached only
// through the framework's own entry.  The test holds the master side: the line settings are
// read through it, so the port's exclusive open is never asked to let a second one in (which
// the kernel grants to root alone).
TEST(SerialOnPtyPair, SetsTheLineAndTalks) {
  PtyPair pty;
  ASSERT_FALSE(pty.slave.empty());
  const int master = pty.master.get();
  const std::string& slave = pty.slave;
  Serial s;
  s.SetBaud(8);
  s.SetBits(3);
  s.SetParity(0);
  s.SetStop(0);
  s.SetSerialPort(SerialPortInfo::FromEntry({"pty", slave, "", ""}));
  ASSERT_TRUE(s.Open());

  termios t{};
  ASSERT_EQ(tcgetattr(master, &t), 0);  // the master reports its slave's settings
  EXPECT_EQ(cfgetospeed(&t), B9600);
  EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
  EXPECT_FALSE(t.c_cflag & (PARENB | CSTOPB | CRTSCTS));
  EXPECT_FALSE(t.c_iflag & (IXON | IXOFF));
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO));

  // Opened for this process alone: the kernel's exclusive mode is on.
  const int own = DescriptorOn(slave);
  ASSERT_GE(own, 0);
  int exclusive = 0;
  ASSERT_EQ(ioctl(own, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 1);

  s.Write("\x02\x31\x4D\x04\x78");
  s.Flush();
  EXPECT_EQ(Drain(master, 1000ms), "\x02\x31\x4D\x04\x78");
  Put(master, "\x06");
  EXPECT_TRUE(QTest::qWaitFor([&] { return s.ReadAll() == "\x06"; }, 3000));
  s.Close();
}

// A line that takes nothing from the very first byte (its buffer already full: the far side
// reads nothing) gives the port no event at all; the stall limit, armed by the write itself,
// still ends the send, one limit later: after a timer of half the limit started before the
// write, before one of twice the limit started after it.
TEST(SerialOnPtyPair, ALineThatTakesNothingAtAllFailsAtTheStallLimit) {
  PtyPair pty;
  ASSERT_FALSE(pty.slave.empty());
  tde::UniqueFd filler = pty.OpenRawSlave();
  ASSERT_TRUE(filler);
  // The far side's line discipline takes bytes on in the background: fill until it has
  // settled and a write takes nothing even after a wait.
  const std::string chunk(4096, 'F');
  for (int settled = 0; settled < 3;) {
    bool took = false;
    while (write(filler.get(), chunk.data(), chunk.size()) > 0) took = true;
    ASSERT_EQ(errno, EAGAIN);
    settled = took ? 0 : settled + 1;
    std::this_thread::sleep_for(20ms);
  }

  Serial s;
  s.SetSerialPort(SerialPortInfo::FromEntry({"pty", pty.slave, "", ""}));
  ASSERT_TRUE(s.Open());
  const int limitMs = 300;
  s.SetStallLimitMs(limitMs);
  std::vector<std::string> events;
  s.SendComplete = [&](Serial&, bool allSent) { events.push_back(allSent ? "sent" : "failed"); };
  QObject timers;  // none of them outlives the test
  QTimer::singleShot(limitMs / 2, Qt::PreciseTimer, &timers,
                     [&] { events.push_back("half the limit"); });
  ASSERT_TRUE(s.Write("\x02\x31\x4D\x04\x78"));
  EXPECT_TRUE(s.Sending());
  EXPECT_EQ(s.BytesLeftToWrite(), 5u);
  bool twice = false;
  QTimer::singleShot(2 * limitMs, Qt::PreciseTimer, &timers, [&] {
    events.push_back("twice the limit");
    twice = true;
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return twice; }, 60000));
  EXPECT_EQ(events, (std::vector<std::string>{"half the limit", "failed", "twice the limit"}));
  EXPECT_EQ(s.LastErrorCode(), ETIMEDOUT);
  EXPECT_FALSE(s.Sending());
  s.Close();
}

// The calls the port makes on the system's device, over a pseudo-terminal, which keeps no
// output queue: what the port writes is at once in the far side's input.  So the output query
// reads 0 while bytes wait unread on both sides; an answer waiting to be read is not output.
// A call that fails gives its errno.
TEST(SerialDeviceOnPtyPair, AnAnswerWaitingToBeReadIsNotOutputQueued) {
  PtyPair pty;
  ASSERT_FALSE(pty.slave.empty());
  tde::UniqueFd port = pty.OpenRawSlave();
  ASSERT_TRUE(port);
  io::SerialDevice& device = io::SerialDevice::Current();

  size_t taken = 0;
  ASSERT_EQ(device.Write(port.get(), "\x02\x31\x4D", 3, taken), 0);
  EXPECT_EQ(taken, 3u);
  Put(pty.master.get(), "\x06\x15");
  int unread = 0;
  ASSERT_TRUE(
      linktest::PollUntil([&] { return ioctl(port.get(), TIOCINQ, &unread) == 0 && unread == 2; }));
  size_t queued = 99;
  EXPECT_EQ(device.OutputQueued(port.get(), queued), 0);
  EXPECT_EQ(queued, 0u);
  EXPECT_EQ(device.Drain(port.get()), 0);
  EXPECT_EQ(device.DropOutput(port.get()), 0);

  const int notOpen = -1;
  EXPECT_EQ(device.Write(notOpen, "A", 1, taken), EBADF);
  EXPECT_EQ(device.OutputQueued(notOpen, queued), EBADF);
  EXPECT_EQ(device.Drain(notOpen), EBADF);
  EXPECT_EQ(device.DropOutput(notOpen), EBADF);
}
