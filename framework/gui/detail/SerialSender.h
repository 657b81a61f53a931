// The bytes a serial port still has to send.  They are handed to the device as it takes them,
// between the window's other events, so that no length of data and no slow line ever holds the
// window; the end of a send is reported once the last byte has left the port.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QSocketNotifier;
class QTimer;

namespace fw {

class SerialSender {
 public:
  // done(error) ends every send that Send did not finish at once: error 0 once every byte has
  // left the port, else the errno of the failure (ETIMEDOUT for a line that took nothing for
  // the stall limit).  done may close the port, which destroys this sender.
  SerialSender(int fd, std::function<void(int error)> done);
  ~SerialSender();
  SerialSender(const SerialSender&) = delete;
  SerialSender& operator=(const SerialSender&) = delete;

  // Queues data behind what is still waiting and hands the device what it takes now.  Returns
  // 0, or the errno of a failure at once (nothing is then left to send and done is not called).
  int Send(std::string_view data);
  // True from a Send that did not finish at once until done has been called.
  bool Busy() const { return busy_; }
  // Bytes not yet handed to the device.
  size_t Pending() const { return data_.size() - handed_; }

  // A line that takes nothing for this long fails the send.
  static constexpr int kStallLimitMs = 10000;
  void SetStallLimitMs(int ms) { stallLimitMs_ = ms; }

 private:
  // Hands the device what it takes now, at most one step's worth; 0 or an errno.
  int Hand();
  // The device's own output queue, which a USB adapter empties at the line's speed.
  size_t QueuedInDevice() const;
  void Step();
  void Finish(int error);
  void Stop();

  int fd_;
  std::function<void(int)> done_;
  std::string data_;
  size_t handed_ = 0;
  size_t lastQueued_ = 0;
  bool busy_ = false;
  bool inDone_ = false;
  int stallLimitMs_ = kStallLimitMs;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::unique_ptr<QSocketNotifier> writable_;
  std::unique_ptr<QTimer> drain_;  // polls the device's queue once every byte is handed over
  std::unique_ptr<QTimer> stall_;
};

}  // namespace fw
