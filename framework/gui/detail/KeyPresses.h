// Which object received the press of each key that is down.  A key acts only on the control
// that received its press: the release of a Return that closed a dialog, or of a key pressed in
// another window, reaches whatever has the focus next and must do nothing there; nor may the
// auto-repeats of a key held down since then.
#pragma once

#include <QEvent>
#include <QKeyEvent>

namespace fw {

// Called by the application object around the delivery of every event to `receiver` (the focus
// widget, or whatever a test sends the key to): notes the first receiver of each key press,
// and forgets it once the key's release has been delivered.
void NoteKeyBeforeDelivery(const QObject* receiver, const QEvent& e);
void NoteKeyAfterDelivery(const QEvent& e);

// Whether `receiver` received the first press of the key that `e` presses, repeats or releases.
// A control acts on a key only then.
bool ReceivedPressOf(const QObject* receiver, const QKeyEvent& e);

}  // namespace fw
