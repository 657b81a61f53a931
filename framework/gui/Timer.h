// A timer: Mode 0 off, 1 single shot, 2 repeating; Period in milliseconds.  Setting Mode 1
// while the timer waits starts its period again.
#pragma once

#include <memory>

#include "gui/Control.h"

class QTimer;

class Timer : public Control {
 public:
  enum { ModeOff = 0, ModeSingle = 1, ModeMultiple = 2 };
  explicit Timer(int index = -1);
  ~Timer() override;
  int Mode() const { return mode_; }
  void SetMode(int mode);
  int Period() const { return period_; }
  void SetPeriod(int ms);
  void Reset();

  std::function<void(Timer&)> Action;

 private:
  void Fire();
  std::unique_ptr<QTimer> timer_;
  int mode_ = ModeOff;
  int period_ = 1000;
};
