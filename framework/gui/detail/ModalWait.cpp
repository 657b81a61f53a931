#include "gui/detail/ModalWait.h"

namespace fw {

ModalWait::ModalWait()
    : frame_([](void* loop) { static_cast<QEventLoop*>(loop)->quit(); }, &loop_) {}

void ModalWait::Exec(QEventLoop::ProcessEventsFlags flags) {
  // A loop starts afresh: a failure before it started would not end it.
  if (!frame_.Failed()) loop_.exec(flags);
}

}  // namespace fw
