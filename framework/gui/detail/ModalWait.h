// The program's wait for a modal window, in an event loop of its own.  An exception that the
// toolkit's delivery of an event catches while the program waits (memory run out while the
// window paints) ends the wait and is rethrown to the code that waits, which fails as it fails on
// that exception; no exception crosses the loop.
#pragma once

#include <QEventLoop>

#include "runtime/ExceptionFrames.h"

namespace fw {

class ModalWait {
 public:
  // Begins the wait: an exception caught from here on is the waiting code's, the showing of
  // its window included.
  ModalWait();
  ModalWait(const ModalWait&) = delete;
  ModalWait& operator=(const ModalWait&) = delete;

  // Ended by quitting it, or by a failure.
  QEventLoop& Loop() { return loop_; }
  // Runs the loop until it ends, unless the wait has failed already.
  void Exec(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
  // Rethrows the exception that ended the wait, if one did.
  void RethrowFailure() { frame_.RethrowKept(); }

 private:
  QEventLoop loop_;
  rt::ExceptionFrame frame_;
};

}  // namespace fw
