#include "gui/detail/SerialSender.h"

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>

#include "io/SerialDevice.h"

namespace fw {
namespace {

// What one turn of the event loop hands to the device at most.
constexpr size_t kHandPerStep = 64 * 1024;
// How often the device's queue is looked at while it empties; a USB adapter gives no event
// for it.
constexpr int kDrainPollMs = 10;

}  // namespace

SerialSender::SerialSender(int fd, std::function<void(int)> done)
    : fd_(fd), done_(std::move(done)) {
  writable_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Write);
  writable_->setEnabled(false);
  QObject::connect(writable_.get(), &QSocketNotifier::activated, writable_.get(),
                   [this] { Step(); });
  drain_ = std::make_unique<QTimer>();
  drain_->setInterval(kDrainPollMs);
  QObject::connect(drain_.get(), &QTimer::timeout, drain_.get(), [this] { Step(); });
  stall_ = std::make_unique<QTimer>();
  stall_->setSingleShot(true);
  QObject::connect(stall_.get(), &QTimer::timeout, stall_.get(), [this] { Finish(ETIMEDOUT); });
}

SerialSender::~SerialSender() {
  Stop();
  // Inside done the notifier or a timer is still delivering the call that is running.
  if (inDone_) {
    writable_.release()->deleteLater();
    drain_.release()->deleteLater();
    stall_.release()->deleteLater();
  }
}

int SerialSender::Send(std::string_view data) {
  data_.append(data);
  if (busy_) {  // behind what is still going out
    drain_->stop();
    writable_->setEnabled(true);
    return 0;
  }
  if (int error = Hand()) {
    Stop();
    return error;
  }
  if (Pending() == 0 && QueuedInDevice() == 0) {
    data_.clear();
    handed_ = 0;
    return 0;
  }
  busy_ = true;
  lastQueued_ = QueuedInDevice();
  stall_->start(stallLimitMs_);
  if (Pending() > 0)
    writable_->setEnabled(true);
  else
    drain_->start();
  return 0;
}

int SerialSender::Hand() {
  const size_t stop = std::min(data_.size(), handed_ + kHandPerStep);
  while (handed_ < stop) {
    size_t taken = 0;
    const int error =
        io::SerialDevice::Current().Write(fd_, data_.data() + handed_, stop - handed_, taken);
    if (error == EAGAIN) return 0;  // the rest when the device is writable again
    if (error != 0) return error;
    handed_ += taken;
  }
  return 0;
}

size_t SerialSender::QueuedInDevice() const {
  size_t queued = 0;
  // A device that cannot tell has nothing to wait for here.
  return io::SerialDevice::Current().OutputQueued(fd_, queued) == 0 ? queued : 0;
}

void SerialSender::Step() {
  if (!busy_) return;
  const size_t before = handed_;
  if (int error = Hand()) {
    Finish(error);
    return;
  }
  const size_t queued = QueuedInDevice();
  if (handed_ != before || queued < lastQueued_) stall_->start(stallLimitMs_);
  lastQueued_ = queued;
  if (Pending() > 0) return;
  writable_->setEnabled(false);
  if (queued > 0) {
    if (!drain_->isActive()) drain_->start();
    return;
  }
  Finish(0);
}

void SerialSender::Finish(int error) {
  Stop();
  // What a failed send left in the device would go out later, in front of the next frame.
  if (error != 0) io::SerialDevice::Current().DropOutput(fd_);
  std::weak_ptr<bool> alive = alive_;
  inDone_ = true;
  done_(error);
  if (alive.expired()) return;  // done closed the port
  inDone_ = false;
}

void SerialSender::Stop() {
  busy_ = false;
  data_.clear();
  handed_ = 0;
  if (writable_) writable_->setEnabled(false);
  if (drain_) drain_->stop();
  if (stall_) stall_->stop();
}

}  // namespace fw
