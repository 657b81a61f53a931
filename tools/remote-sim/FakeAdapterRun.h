// Runs a program beside a fake remote-control adapter: a umockdev testbed holding one fake
// FTDI adapter, and the program started with umockdev's preload library so that it sees the
// adapter (and only it) on USB and opens its emulated tty.
#pragma once

#include <sys/types.h>

#include <string>

typedef struct _UMockdevTestbed UMockdevTestbed;

namespace remote_sim {

class FakeAdapterRun {
 public:
  ~FakeAdapterRun();
  // Makes the testbed and starts command (a null-ended argv); false with a text in error.
  bool Start(const std::string& serial, char** command, std::string& error);
  // The other side of the adapter's tty, a new descriptor that the caller owns.
  int TakeOtherSide() const;
  const std::string& DevicePath() const { return devicePath_; }
  // True once the program has ended.
  bool Ended();

 private:
  UMockdevTestbed* bed_ = nullptr;
  std::string devicePath_;
  pid_t child_ = -1;
};

}  // namespace remote_sim
