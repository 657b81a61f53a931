// The window's event loop seen from a test: how many times it has turned.  A handler that
// holds the loop (a write loop, a read of a whole flood) shows as turns that do not come; the
// tests wait for the events they mean, and the benchmarks measure how long a turn takes.
#pragma once

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

namespace linktest {

class LoopTurns {
 public:
  LoopTurns() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { ++turns_; });
    timer_.start(0);
  }
  long Count() const { return turns_; }
  // Lets the loop turn n more times: whatever was waiting at that moment has been delivered.
  void Wait(long n = 3) {
    const long until = turns_ + n;
    while (turns_ < until) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }

 private:
  QTimer timer_;
  long turns_ = 0;
};

}  // namespace linktest
