#include "gui/Serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

#include "gui/detail/Dispatch.h"
#include "gui/detail/SerialSender.h"
#include "io/SerialDevice.h"
#include "tde/UniqueFd.h"

namespace {

// What one readiness event moves from the device before the window gets its turn again.
constexpr size_t kReadPerEvent = 64 * 1024;

speed_t SpeedFor(int code) {
  static const speed_t kSpeeds[] = {B300,  B600, B1200,  B1800, B2400,  B0,     B4800,   B0,
                                    B9600, B0,   B19200, B0,    B38400, B57600, B115200, B230400};
  return code >= 0 && code < 16 ? kSpeeds[code] : B0;
}

tcflag_t SizeFor(int code) {
  switch (code) {
    case 0:
      return CS5;
    case 1:
      return CS6;
    case 2:
      return CS7;
    default:
      return CS8;
  }
}

}  // namespace

rt::Ref<SerialPortInfo> SerialPortInfo::FromEntry(io::SerialPortEntry entry) {
  return rt::Ref<SerialPortInfo>::Adopt(new SerialPortInfo(std::move(entry)));
}

rt::Ref<SerialPortInfo> System::SerialPort(const String& name) {
  auto entry = io::FindSerialPort(name);
  if (!entry) return nullptr;
  return SerialPortInfo::FromEntry(std::move(*entry));
}

int System::SerialPortCount() { return static_cast<int>(io::EnumerateSerialPorts().size()); }

Serial::Serial(int index) : Control(index), stallLimitMs_(fw::SerialSender::kStallLimitMs) {}

// The window that would hear of a send cut off here is going too.
Serial::~Serial() { Release(); }

void Serial::SetSerialPort(rt::Ref<SerialPortInfo> port) {
  // The same name and node on another USB device is another port: an adapter swapped for one
  // with the same serial number.
  const bool elsewhere = fd_ >= 0 && (!port || port->Entry().name != open_.name ||
                                      port->Entry().devicePath != open_.devicePath ||
                                      port->Entry().sysPath != open_.sysPath);
  // Set first: a handler told of a send cut off by the close finds the port already re-pointed.
  port_ = std::move(port);
  if (elsewhere) Close();
}

bool Serial::Open() {
  lastError_ = 0;
  if (fd_ >= 0) {
    if (!DeviceGone()) return true;
    Close();
    lastError_ = ENODEV;
    return false;
  }
  if (!port_) {
    lastError_ = ENODEV;
    return false;
  }
  const io::SerialPortEntry entry = port_->Entry();
  // The adapter may have gone since the lookup, and its node may now belong to another one.
  if (!io::SerialPortStillPresent(entry)) {
    lastError_ = ENODEV;
    return false;
  }
  tde::UniqueFd fd(::open(entry.devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd) {
    lastError_ = errno;
    return false;
  }
  // The lock keeps out every other process that asks for it (another editor among them), also
  // one running as root, which the kernel's exclusive mode lets through.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    lastError_ = EBUSY;
    return false;
  }
  ::ioctl(fd.get(), TIOCEXCL);
  fd_ = fd.Detach();
  open_ = entry;
  if (!Configure()) {
    int e = lastError_;
    Close();
    lastError_ = e;
    return false;
  }
  sender_ = std::make_unique<fw::SerialSender>(fd_, [this](int error) { OnSent(error); });
  sender_->SetStallLimitMs(stallLimitMs_);
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                   [this] { OnReadable(); });
  return true;
}

bool Serial::Configure() {
  termios t{};
  if (::tcgetattr(fd_, &t) != 0) {
    lastError_ = errno;  // not a terminal, so not a serial port
    return false;
  }
  speed_t speed = SpeedFor(baud_);
  if (speed == B0) {
    lastError_ = EINVAL;
    return false;
  }
  ::cfmakeraw(&t);
  ::cfsetispeed(&t, speed);
  ::cfsetospeed(&t, speed);
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  t.c_cflag |= SizeFor(bits_) | CLOCAL | CREAD;
  if (parity_ == 1) t.c_cflag |= PARENB | PARODD;
  if (parity_ == 2) t.c_cflag |= PARENB;
  if (stop_ != 0) t.c_cflag |= CSTOPB;
  if (cts_) t.c_cflag |= CRTSCTS;
  t.c_iflag &= ~tcflag_t{IXON | IXOFF | IXANY};
  if (xon_) t.c_iflag |= IXON | IXOFF;
  // One byte wakes a read; with O_NONBLOCK an empty line then reads as EAGAIN, and a read of
  // 0 bytes can only mean a hang-up.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  // A pseudo-terminal or an emulated device may refuse a line control; the byte stream works
  // all the same, so a refusal here is not a failure of Open.
  ::tcsetattr(fd_, TCSANOW, &t);
  int dtr = TIOCM_DTR;
  ::ioctl(fd_, dtr_ ? TIOCMBIS : TIOCMBIC, &dtr);
  // Bytes from before the open are no answer to anything this port sends.
  ::tcflush(fd_, TCIFLUSH);
  return true;
}

void Serial::Close() {
  const bool cutOff = Sending();
  Release();
  // A send cut off ends as a failed one does, so that no frame is dropped without a word.
  if (cutOff) {
    lastError_ = ECANCELED;
    if (SendComplete) SendComplete(*this, false);
  }
}

void Serial::Release() {
  if (notifier_) {
    notifier_->setEnabled(false);
    // Inside its own activation the notifier must outlive the call that is running.
    if (inReadable_)
      notifier_.release()->deleteLater();
    else
      notifier_.reset();
  }
  if (sender_) {
    // Bytes still waiting in the device would hold the close until the line has sent them.
    if (sender_->Busy() && fd_ >= 0) io::SerialDevice::Current().DropOutput(fd_);
    sender_.reset();
  }
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  held_.clear();
  hungUp_ = false;
  open_ = {};
}

bool Serial::DeviceGone() {
  if (hungUp_) return true;
  pollfd p{fd_, 0, 0};
  if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) return true;
  return !io::SerialPortStillPresent(open_);
}

bool Serial::Receive(size_t limit) {
  char buf[4096];
  size_t total = 0;
  while (total < limit && held_.size() < kMaxHeld) {
    size_t want = std::min(sizeof buf, kMaxHeld - held_.size());
    ssize_t n = ::read(fd_, buf, want);
    if (n > 0) {
      held_.append(buf, static_cast<size_t>(n));
      total += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    if (n == 0) {
      pollfd p{fd_, 0, 0};
      return !(::poll(&p, 1, 0) > 0 && (p.revents & POLLHUP));
    }
    lastError_ = errno;
    return false;  // EIO: the device or the far end has gone
  }
  return true;
}

void Serial::OnReadable() {
  if (fd_ < 0) return;
  if (!Receive(kReadPerEvent)) {
    hungUp_ = true;
    notifier_->setEnabled(false);
  } else if (held_.size() >= kMaxHeld) {
    notifier_->setEnabled(false);  // until ReadAll takes what is held
  }
  if (held_.empty() || !DataAvailable) return;
  inReadable_ = true;
  fw::Dispatch([this] { DataAvailable(*this); });
  inReadable_ = false;
}

String Serial::ReadAll() {
  if (fd_ >= 0 && !hungUp_ && !Receive(kMaxHeld)) {
    hungUp_ = true;
    if (notifier_) notifier_->setEnabled(false);
  }
  String out;
  out.swap(held_);
  if (notifier_ && fd_ >= 0 && !hungUp_) notifier_->setEnabled(true);
  return out;
}

size_t Serial::BytesAvailable() {
  if (fd_ >= 0 && !hungUp_ && !Receive(kMaxHeld)) {
    hungUp_ = true;
    if (notifier_) notifier_->setEnabled(false);
  }
  return held_.size();
}

bool Serial::Write(const String& data) {
  lastError_ = 0;
  if (fd_ < 0 || !sender_) {
    lastError_ = EBADF;
    return false;
  }
  lastError_ = sender_->Send(data);
  return lastError_ == 0;
}

bool Serial::Sending() const { return sender_ && sender_->Busy(); }

size_t Serial::BytesLeftToWrite() const { return sender_ ? sender_->Pending() : 0; }

void Serial::SetStallLimitMs(int ms) {
  stallLimitMs_ = ms;
  if (sender_) sender_->SetStallLimitMs(ms);
}

// The sender may be closed (and destroyed) by the handler: nothing of it is touched after.
void Serial::OnSent(int error) {
  lastError_ = error;
  if (SendComplete) fw::Dispatch([this, error] { SendComplete(*this, error == 0); });
}

bool Serial::Flush() {
  if (fd_ < 0) return true;
  lastError_ = io::SerialDevice::Current().Drain(fd_);
  return lastError_ == 0;
}
