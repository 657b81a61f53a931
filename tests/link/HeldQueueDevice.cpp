#include "HeldQueueDevice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace linktest {

HeldQueueDevice::HeldQueueDevice(size_t room) : room_(room) {
  fw::SerialDevice::ReplaceForTests(this);
  QObject::connect(&line_, &QTimer::timeout, [this] { Send(pace_); });
  line_.start(10);
}

HeldQueueDevice::~HeldQueueDevice() { fw::SerialDevice::ReplaceForTests(nullptr); }

ssize_t HeldQueueDevice::Write(int fd, const void* data, size_t size) {
  fd_ = fd;
  const size_t n = std::min(size, room_ - queue_.size());
  if (n == 0) {
    errno = EAGAIN;
    return -1;
  }
  queue_.append(static_cast<const char*>(data), n);
  return static_cast<ssize_t>(n);
}

int HeldQueueDevice::OutputQueued(int, int& queued) {
  queued = static_cast<int>(queue_.size());
  return 0;
}

int HeldQueueDevice::Drain(int) {
  ++drains_;
  drainsWhileQueued_ += !queue_.empty();
  Send(queue_.size());
  return 0;
}

int HeldQueueDevice::DropOutput(int fd) {
  ++drops_;
  queue_.clear();
  return fw::SerialDevice::DropOutput(fd);
}

void HeldQueueDevice::Send(size_t n) {
  n = std::min(n, queue_.size());
  if (n == 0 || fd_ < 0) return;
  const ssize_t sent = ::write(fd_, queue_.data(), n);
  EXPECT_EQ(sent, static_cast<ssize_t>(n)) << "the line behind the held queue took less";
  queue_.erase(0, n);
}

}  // namespace linktest
