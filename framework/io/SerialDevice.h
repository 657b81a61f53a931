// The few calls a serial port makes on its device to send: hand it bytes, ask how many it still
// holds, wait until they have left, drop them.  A USB adapter keeps its own output queue, which
// empties at the line's speed, where a pseudo-terminal drains at once; tests put a device that
// holds its queue in place of the system's to see what the port does while it waits.
//
// Every call gives 0 on success or the errno of its failure, never -1 with errno to be read
// after, so that a port passes a device's answer on as its own error code unchanged.  An
// interrupted call is made again here: no caller meets EINTR.
#pragma once

#include <cstddef>

namespace io {

class SerialDevice {
 public:
  virtual ~SerialDevice() = default;

  // Hands the device what it takes now of the size bytes at data (size > 0); taken says how
  // many, at least one on success.  EAGAIN when it takes none now.
  virtual int Write(int fd, const void* data, size_t size, size_t& taken);
  // The bytes the device holds that have not left the line yet (TIOCOUTQ).
  virtual int OutputQueued(int fd, size_t& queued);
  // Waits until they have left (tcdrain).
  virtual int Drain(int fd);
  // Drops them (tcflush with TCOFLUSH).
  virtual int DropOutput(int fd);

  // The device every port sends through: the system's, unless a test has put its own in place.
  static SerialDevice& Current();
  // Tests only: device in place of the system's until it is called again with nullptr.
  static void ReplaceForTests(SerialDevice* device);
};

}  // namespace io
