#include "gui/detail/KeyPresses.h"

#include <map>

namespace fw {
namespace {

// The receiver of each key's first press, until its last release.  Only compared, never used:
// the receiver may be gone by then.
std::map<long long, const QObject*> g_pressedIn;

// The physical key where the platform names it: the key code of a release can differ from that
// of its press when a modifier changed in between ("1" pressed, "!" released).
long long KeyId(const QKeyEvent& e) {
  if (e.nativeScanCode() != 0) return (1LL << 32) | e.nativeScanCode();
  return e.key();
}

}  // namespace

bool ToolkitApplication::notify(QObject* receiver, QEvent* e) {
  switch (e->type()) {
    case QEvent::KeyPress: {
      // The platform's press reaches the window first and then, in a nested delivery, the focus
      // widget: the innermost receiver is the one that holds the key.
      const auto* ke = static_cast<QKeyEvent*>(e);
      if (!ke->isAutoRepeat()) g_pressedIn[KeyId(*ke)] = receiver;
      return QApplication::notify(receiver, e);
    }
    case QEvent::KeyRelease: {
      const auto* ke = static_cast<QKeyEvent*>(e);
      const long long id = KeyId(*ke);
      const bool released = QApplication::notify(receiver, e);
      if (!ke->isAutoRepeat()) g_pressedIn.erase(id);
      return released;
    }
    case QEvent::ApplicationDeactivate:
      // Keys go up unseen while another program has the keyboard.
      g_pressedIn.clear();
      return QApplication::notify(receiver, e);
    default:
      return QApplication::notify(receiver, e);
  }
}

bool ReceivedPressOf(const QObject* receiver, const QKeyEvent& e) {
  auto it = g_pressedIn.find(KeyId(e));
  return it != g_pressedIn.end() && it->second == receiver;
}

}  // namespace fw
