/*
 * Holds written bytes in a bounded queue and passes them to the last descriptor written to, either
 * pace bytes per 10 ms timer tick or all at once on Drain, while DropOutput empties the queue
 * unsent.
 */
#include "HeldQueueDevice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace linktest {

HeldQueueDevice::HeldQueueDevice(size_t room) : room_(room) {
  io::SerialDevice::ReplaceForTests(this);
  QObject::connect(&line_, &QTimer::timeout, [this] { Send(pace_); });
  line_.start(10);
}

HeldQueueDevice::~HeldQueueDevice() { io::SerialDevice::ReplaceForTests(nullptr); }

int HeldQueueDevice::Write(int fd, const void* data, size_t size, size_t& taken) {
  fd_ = fd;
  // Appends never exceed room_, so room_ minus the queue size cannot underflow; a full queue takes
  // 0 and answers EAGAIN, as a non-blocking write would.
  taken = std::min(size, room_ - queue_.size());
  if (taken == 0) return EAGAIN;
  queue_.append(static_cast<const char*>(data), taken);
  return 0;
}

int HeldQueueDevice::OutputQueued(int, size_t& queued) {
  queued = queue_.size();
  return 0;
}

int HeldQueueDevice::Drain(int) {
  ++drains_;
  // Counted before Send empties the queue, so a drain that found bytes waiting is still seen.
  drainsWhileQueued_ += !queue_.empty();
  Send(queue_.size());
  return 0;
}

int HeldQueueDevice::DropOutput(int fd) {
  ++drops_;
  queue_.clear();
  return io::SerialDevice::DropOutput(fd);
}

void HeldQueueDevice::Send(size_t n) {
  n = std::min(n, queue_.size());
  if (n == 0 || fd_ < 0) return;
  const ssize_t sent = ::write(fd_, queue_.data(), n);
  EXPECT_EQ(sent, static_cast<ssize_t>(n)) << "the line behind the held queue took less";
  queue_.erase(0, n);
}

}  // namespace linktest
