/*
 * Drives a precise QTimer from Mode and Period: Reset restarts it for the present mode, and each
 * timeout runs Action through fw::Dispatch.
 */
#include "gui/Timer.h"

#include <QTimer>

#include "gui/detail/Dispatch.h"

Timer::Timer(int index) : Control(index), timer_(std::make_unique<QTimer>()) {
  timer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { Fire(); });
}

Timer::~Timer() = default;

void Timer::SetMode(int mode) {
  mode_ = mode;
  Reset();
}

void Timer::SetPeriod(int ms) {
  period_ = ms;
  if (mode_ != ModeOff) Reset();
}

void Timer::Reset() {
  timer_->stop();
  if (mode_ == ModeOff) return;
  timer_->setSingleShot(mode_ == ModeSingle);
  timer_->start(period_);
}

void Timer::Fire() {
  // Mode reads Off once a single shot has fired, before Action runs.
  if (mode_ == ModeSingle) mode_ = ModeOff;
  if (Action) fw::Dispatch([this] { Action(*this); });
}
