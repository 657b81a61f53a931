// The few calls a serial port makes on its device to send: hand it bytes, ask how many it still
// holds, wait until they have left, drop them.  A USB adapter keeps its own output queue, which
// empties at the line's speed, where a pseudo-terminal drains at once; tests put a device that
// holds its queue in place of the system's to see what the port does while it waits.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace fw {

class SerialDevice {
 public:
  virtual ~SerialDevice() = default;

  // write(2).
  virtual ssize_t Write(int fd, const void* data, size_t size);
  // The bytes the device holds that have not left the line (ioctl TIOCOUTQ); 0 or an errno.
  virtual int OutputQueued(int fd, int& queued);
  // Waits until they have left (tcdrain); 0 or -1 with errno.
  virtual int Drain(int fd);
  // Drops them (tcflush with TCOFLUSH); 0 or -1 with errno.
  virtual int DropOutput(int fd);

  // The device every port sends through: the system's, unless a test has put its own in place.
  static SerialDevice& Current();
  // Tests only: device in place of the system's until it is called again with nullptr.
  static void ReplaceForTests(SerialDevice* device);
};

}  // namespace fw
