// What the tests that drive the editor with real key events (xdotool, through XTest) share: a
// count of the key releases the application has seen, so that a test knows when the X server's
// events for a key have all been handled, and a wait for what an event means.
#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QTest>
#include <map>

// Counts the last releases of each key that the application sees, by key.
class ReleaseCounter : public QObject {
 public:
  std::map<int, int> released;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(e)->isAutoRepeat())
      ++released[static_cast<QKeyEvent*>(e)->key()];
    return false;
  }
};

// The bound is there only so that a lost event ends the test, generous for a machine under load.
template <class Condition>
bool WaitFor(Condition done) {
  return QTest::qWaitFor(done, 60000);
}
