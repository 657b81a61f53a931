#include "gui/detail/ToolkitApplication.h"

#include "gui/detail/KeyPresses.h"
#include "gui/detail/KeyStateFilter.h"
#include "gui/detail/PopupKeys.h"

namespace fw {

ToolkitApplication::ToolkitApplication(int& argc, char** argv) : QApplication(argc, argv) {
  InstallKeyStateFilter(*this);
  InstallPopupKeys(*this);
}

bool ToolkitApplication::notify(QObject* receiver, QEvent* e) {
  // The first receiver of a key press is noted before the press propagates to the receiver's
  // parents, which an event filter could not tell apart from the receiver.  A key's release goes
  // to the control that received its press, wherever the focus is by then.
  QObject* to = NoteKeyBeforeDelivery(receiver, *e);
  const bool delivered = QApplication::notify(to, e);
  NoteKeyAfterDelivery(*e);
  return delivered;
}

}  // namespace fw
