// Which control received the press of each key that is down.  A key acts only on the control
// that received its press: the release of a Return that closed a dialog, or of a key pressed in
// another window, reaches whatever has the focus next and must do nothing there; nor may the
// auto-repeats of a key held down since then.  And the release of a key belongs to the control
// that received its press, wherever the focus has gone in between (Tab, a click): a fast typist
// lets a key go only after the next one is down.
#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QObject>

namespace fw {

// Called by the application object before the delivery of every event to `receiver` (the
// window, then the focus widget, or whatever a test sends the key to): notes the innermost
// receiver of each key press.  Returns where the event goes: the release of a key to the control
// that received its press, while that control lives; every other event to `receiver`.
QObject* NoteKeyBeforeDelivery(QObject* receiver, const QEvent& e);
// Called after the delivery: forgets a key's press once its release has been delivered.
void NoteKeyAfterDelivery(const QEvent& e);

// The press of the key that `e` presses, repeats or releases, when `receiver` received it; null
// otherwise.  A control acts on a key only then, and names the key as it was pressed: a modifier
// may have changed in between ("1" pressed, "!" released).
const QKeyEvent* PressReceivedBy(const QObject* receiver, const QKeyEvent& e);

}  // namespace fw
