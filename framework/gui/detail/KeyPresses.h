// Which object received the press of each key that is down.  A key acts only on the control
// that received its press: the release of a Return that closed a dialog, or of a key pressed in
// another window, reaches whatever has the focus next and must do nothing there; nor may the
// auto-repeats of a key held down since then.
#pragma once

#include <QApplication>
#include <QKeyEvent>

namespace fw {

// The toolkit's application object.  It notes the first receiver of every key press it delivers
// (the focus widget, or whatever a test sends the key to) before the press propagates to the
// receiver's parents, which an event filter could not tell apart from the receiver.
class ToolkitApplication : public QApplication {
 public:
  ToolkitApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* e) override;
};

// Whether `receiver` received the first press of the key that `e` presses, repeats or releases.
// A control acts on a key only then.
bool ReceivedPressOf(const QObject* receiver, const QKeyEvent& e);

}  // namespace fw
