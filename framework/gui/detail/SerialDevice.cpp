/*
 * Thin wrappers over the POSIX calls a port makes to send, plus one switch that points every
 * caller of Current at a test's device instead of the system's.
 */
#include "gui/detail/SerialDevice.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace fw {
namespace {

// Not owned here; the test keeps it alive while it is in place.
SerialDevice* replacement = nullptr;

}  // namespace

ssize_t SerialDevice::Write(int fd, const void* data, size_t size) {
  return ::write(fd, data, size);
}

int SerialDevice::OutputQueued(int fd, int& queued) {
  // errno is read at once, before any other call can overwrite it.
  return ::ioctl(fd, TIOCOUTQ, &queued) == 0 ? 0 : errno;
}

int SerialDevice::Drain(int fd) { return ::tcdrain(fd); }

int SerialDevice::DropOutput(int fd) { return ::tcflush(fd, TCOFLUSH); }

SerialDevice& SerialDevice::Current() {
  static SerialDevice system;
  return replacement ? *replacement : system;
}

void SerialDevice::ReplaceForTests(SerialDevice* device) { replacement = device; }

}  // namespace fw
