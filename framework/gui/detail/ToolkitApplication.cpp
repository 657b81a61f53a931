#include "gui/detail/ToolkitApplication.h"

#include <QThread>
#include <exception>

#include "gui/detail/KeyPresses.h"
#include "gui/detail/KeyStateFilter.h"
#include "gui/detail/PopupKeys.h"
#include "runtime/ExceptionFrames.h"
#include "runtime/Runtime.h"

namespace fw {
namespace {

// Takes up the exception being handled, which the delivery of an event let out: it becomes the
// failure of the program's innermost frame, the handler or the wait that the event came in under,
// and otherwise one that no handler caught.  The toolkit's own threads run no code of the program:
// what fails there is handed to the main thread, as if it had failed there.
void TakeUpDeliveryFailure(QCoreApplication& app) noexcept {
  std::exception_ptr e = std::current_exception();
  if (QThread::currentThread() == app.thread()) {
    rt::KeepForInnermostFrame(std::move(e));
    return;
  }
  try {
    QMetaObject::invokeMethod(
        &app, [e] { rt::KeepForInnermostFrame(e); }, Qt::QueuedConnection);
  } catch (...) {
    rt::WriteStandardError(
        "An exception in a thread of the toolkit was lost for want of memory.\n");
  }
}

}  // namespace

ToolkitApplication::ToolkitApplication(int& argc, char** argv) : QApplication(argc, argv) {
  InstallKeyStateFilter(*this);
  InstallPopupKeys(*this);
}

bool ToolkitApplication::notify(QObject* receiver, QEvent* e) {
  try {
    return Deliver(receiver, e);
  } catch (...) {
    TakeUpDeliveryFailure(*this);
    return false;
  }
}

bool ToolkitApplication::Deliver(QObject* receiver, QEvent* e) {
  // The first receiver of a key press is noted before the press propagates to the receiver's
  // parents, which an event filter could not tell apart from the receiver.  A key's release goes
  // to the control that received its press, wherever the focus is by then.
  QObject* to = NoteKeyBeforeDelivery(receiver, *e);
  const bool delivered = QApplication::notify(to, e);
  NoteKeyAfterDelivery(*e);
  return delivered;
}

}  // namespace fw
