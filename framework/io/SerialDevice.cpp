#include "io/SerialDevice.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace io {
namespace {

SerialDevice* replacement = nullptr;

// 0, or the errno of a call that gave -1, made again while a signal interrupts it.
template <class Call>
int Retried(Call call) {
  while (call() != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace

int SerialDevice::Write(int fd, const void* data, size_t size, size_t& taken) {
  taken = 0;
  ssize_t n = 0;
  if (int error = Retried([&] { return (n = ::write(fd, data, size)) < 0 ? -1 : 0; })) return error;
  // A device that takes nothing and names no reason would be asked again forever.
  if (n == 0) return EIO;
  taken = static_cast<size_t>(n);
  return 0;
}

int SerialDevice::OutputQueued(int fd, size_t& queued) {
  queued = 0;
  int count = 0;
  if (int error = Retried([&] { return ::ioctl(fd, TIOCOUTQ, &count); })) return error;
  queued = count > 0 ? static_cast<size_t>(count) : 0;
  return 0;
}

int SerialDevice::Drain(int fd) {
  return Retried([&] { return ::tcdrain(fd); });
}

int SerialDevice::DropOutput(int fd) {
  return Retried([&] { return ::tcflush(fd, TCOFLUSH); });
}

SerialDevice& SerialDevice::Current() {
  static SerialDevice system;
  return replacement ? *replacement : system;
}

void SerialDevice::ReplaceForTests(SerialDevice* device) { replacement = device; }

}  // namespace io
