// The remote control's end of a download in the benchmarks: the master side of a
// pseudo-terminal whose slave the editor opens as its port, read on a thread of its own.  Each
// read's bytes go to the handler, which may answer through the master.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>

class PtyFarEnd {
 public:
  using Handler = std::function<void(int master, const char* bytes, size_t n)>;

  // readSize: the most one read takes, which sets how finely a paced reader keeps its pace.
  PtyFarEnd(size_t readSize, Handler handler) : master_(posix_openpt(O_RDWR | O_NOCTTY)) {
    grantpt(master_);
    unlockpt(master_);
    slave_ = ptsname(master_);
    reader_ = std::thread([this, readSize, handler = std::move(handler)] {
      std::string buf(readSize, '\0');
      while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0 || !(p.revents & POLLIN)) continue;
        const ssize_t n = read(master_, buf.data(), buf.size());
        if (n > 0) handler(master_, buf.data(), static_cast<size_t>(n));
      }
    });
  }
  ~PtyFarEnd() {
    stop_ = true;
    reader_.join();
    close(master_);
  }
  PtyFarEnd(const PtyFarEnd&) = delete;
  PtyFarEnd& operator=(const PtyFarEnd&) = delete;

  const std::string& SlavePath() const { return slave_; }

 private:
  int master_;
  std::string slave_;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};
