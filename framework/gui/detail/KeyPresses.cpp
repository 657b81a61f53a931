#include "gui/detail/KeyPresses.h"

#include <map>

namespace fw {
namespace {

// The receiver of each key's first press, until its last release.  Only compared, never used:
// the receiver may be gone by then.
std::map<long long, const QObject*> g_pressedIn;

// The last release of a key, with the receiver of its press.
struct Release {
  long long key = -1;
  quint64 time = 0;
  const QObject* pressedIn = nullptr;
};
Release g_lastRelease;

// The physical key where the platform names it: the key code of a release can differ from that
// of its press when a modifier changed in between ("1" pressed, "!" released).
long long KeyId(const QKeyEvent& e) {
  if (e.nativeScanCode() != 0) return (1LL << 32) | e.nativeScanCode();
  return e.key();
}

// An X server repeats a held key as a release and a press at the same instant.  The toolkit
// marks them as repeats only when it has already read the press as it handles the release; on a
// busy machine it has not, and the pair looks like the key let go and pressed anew.  A press at
// the very time of the last release of the same key is that key still held.
bool RepeatsTheLastRelease(const QKeyEvent& e) {
  return e.timestamp() != 0 && g_lastRelease.key == KeyId(e) && g_lastRelease.time == e.timestamp();
}

}  // namespace

void NoteKeyBeforeDelivery(const QObject* receiver, const QEvent& e) {
  switch (e.type()) {
    case QEvent::KeyPress: {
      // The platform's press reaches the window first and then, in a nested delivery, the focus
      // widget: the innermost receiver is the one that holds the key.
      const auto& ke = static_cast<const QKeyEvent&>(e);
      const long long id = KeyId(ke);
      if (ke.isAutoRepeat()) {
        // Still held by whoever received its first press.
      } else if (RepeatsTheLastRelease(ke)) {
        if (g_lastRelease.pressedIn)
          g_pressedIn[id] = g_lastRelease.pressedIn;
        else
          g_pressedIn.erase(id);
      } else {
        g_pressedIn[id] = receiver;
      }
      break;
    }
    case QEvent::KeyRelease: {
      const auto& ke = static_cast<const QKeyEvent&>(e);
      if (ke.isAutoRepeat()) break;
      const long long id = KeyId(ke);
      auto it = g_pressedIn.find(id);
      g_lastRelease = {id, ke.timestamp(), it == g_pressedIn.end() ? nullptr : it->second};
      break;
    }
    case QEvent::ApplicationDeactivate:
      // Keys go up unseen while another program has the keyboard.
      g_pressedIn.clear();
      g_lastRelease = {};
      break;
    default:
      break;
  }
}

void NoteKeyAfterDelivery(const QEvent& e) {
  if (e.type() != QEvent::KeyRelease) return;
  const auto& ke = static_cast<const QKeyEvent&>(e);
  if (!ke.isAutoRepeat()) g_pressedIn.erase(KeyId(ke));
}

bool ReceivedPressOf(const QObject* receiver, const QKeyEvent& e) {
  auto it = g_pressedIn.find(KeyId(e));
  return it != g_pressedIn.end() && it->second == receiver;
}

}  // namespace fw
