// A USB adapter's sending side, as the serial port sees it: the bytes it is handed wait in the
// device's own queue until the line sends them on, at the pace the test sets, to the real
// descriptor (the tty whose other side the test reads).  A pseudo-terminal drains at once, so
// only a device like this one shows what the port does while the adapter still holds bytes.
// It notes every wait for the queue (tcdrain) and every drop of it (tcflush).
#pragma once

#include <QTimer>
#include <string>

#include "io/SerialDevice.h"

namespace linktest {

class HeldQueueDevice : public io::SerialDevice {
 public:
  // Put in place of the system's device for every port of the process, while it lives; the
  // queue takes at most room bytes.
  explicit HeldQueueDevice(size_t room = 4096);
  ~HeldQueueDevice() override;
  HeldQueueDevice(const HeldQueueDevice&) = delete;
  HeldQueueDevice& operator=(const HeldQueueDevice&) = delete;

  // Bytes the line sends on every 10 ms; 0 holds the queue as it is.
  void SetPace(size_t bytesPerTick) { pace_ = bytesPerTick; }
  size_t Queued() const { return queue_.size(); }
  int Drains() const { return drains_; }
  // Waits that found bytes still in the queue: each one would hold the window for as long as
  // the line takes to send them.
  int DrainsWhileQueued() const { return drainsWhileQueued_; }
  int Drops() const { return drops_; }

  int Write(int fd, const void* data, size_t size, size_t& taken) override;
  int OutputQueued(int fd, size_t& queued) override;
  // A real device returns once the line has sent the queue; here it goes out at once.
  int Drain(int fd) override;
  int DropOutput(int fd) override;

 private:
  void Send(size_t n);

  size_t room_;
  size_t pace_ = 0;
  std::string queue_;
  int fd_ = -1;
  int drains_ = 0, drainsWhileQueued_ = 0, drops_ = 0;
  QTimer line_;
};

}  // namespace linktest
