#include "gui/detail/KeyPresses.h"

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>

namespace fw {
namespace {

// A key's first press and whoever received it.  The receiver is watched, not owned: it may be
// destroyed while the key is down (its window closed by the next key).
struct Press {
  QPointer<QObject> receiver;
  std::shared_ptr<const QKeyEvent> event;
};

// The press of each key that is down, until its last release has been delivered.
std::map<long long, Press> g_pressedIn;

// The last release of a key, with its press.
struct Release {
  long long key = -1;
  quint64 time = 0;
  std::optional<Press> press;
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

// The release goes straight to the control that received the press, already where it reaches
// the window: a window that a modal dialog blocks (as a window manager may leave the keyboard
// with it) would drop it before passing it on to any control.  A release whose press reached no
// control that still lives (it stopped at a blocked window, or the control has gone, or closed
// with its window and hidden until it is destroyed) goes on where it was sent, where no control
// of ours acts on it and the keyboard's state still sees it go up.
QObject* ReleaseReceiver(QObject* receiver, const Press* press) {
  QObject* pressedIn = press ? press->receiver.data() : nullptr;
  const bool lives =
      pressedIn && pressedIn->isWidgetType() && static_cast<const QWidget*>(pressedIn)->isVisible();
  return lives ? pressedIn : receiver;
}

}  // namespace

QObject* NoteKeyBeforeDelivery(QObject* receiver, const QEvent& e) {
  switch (e.type()) {
    case QEvent::KeyPress: {
      // The platform's press reaches the window first and then, in a nested delivery, the focus
      // widget: the innermost receiver is the one that holds the key.
      const auto& ke = static_cast<const QKeyEvent&>(e);
      const long long id = KeyId(ke);
      if (ke.isAutoRepeat()) {
        // Still held by whoever received its first press.
      } else if (RepeatsTheLastRelease(ke)) {
        if (g_lastRelease.press)
          g_pressedIn[id] = *g_lastRelease.press;
        else
          g_pressedIn.erase(id);
      } else {
        g_pressedIn[id] = {receiver, std::shared_ptr<const QKeyEvent>(ke.clone())};
      }
      return receiver;
    }
    case QEvent::KeyRelease: {
      const auto& ke = static_cast<const QKeyEvent&>(e);
      const long long id = KeyId(ke);
      auto it = g_pressedIn.find(id);
      const Press* press = it == g_pressedIn.end() ? nullptr : &it->second;
      if (!ke.isAutoRepeat())
        g_lastRelease = {id, ke.timestamp(), press ? std::optional(*press) : std::nullopt};
      return ReleaseReceiver(receiver, press);
    }
    case QEvent::ApplicationDeactivate:
      // Keys go up unseen while another program has the keyboard.
      g_pressedIn.clear();
      g_lastRelease = {};
      return receiver;
    default:
      return receiver;
  }
}

void NoteKeyAfterDelivery(const QEvent& e) {
  if (e.type() != QEvent::KeyRelease) return;
  const auto& ke = static_cast<const QKeyEvent&>(e);
  if (!ke.isAutoRepeat()) g_pressedIn.erase(KeyId(ke));
}

const QKeyEvent* PressReceivedBy(const QObject* receiver, const QKeyEvent& e) {
  auto it = g_pressedIn.find(KeyId(e));
  if (it == g_pressedIn.end() || it->second.receiver.data() != receiver) return nullptr;
  return it->second.event.get();
}

}  // namespace fw
