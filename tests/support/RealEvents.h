// Tests that drive real windows in an X server of their own with real events (xdotool, through
// XTest), which reach the toolkit as a user's keys and clicks do and which it handles later, in
// its own time: what they send, and how they wait for it to have been handled.
#pragma once

#include <gtest/gtest.h>

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <map>

// Waits for what an event means.  The bound only ends a test whose event was lost, generous
// for a machine under load.
template <class Condition>
bool WaitFor(Condition done, int ms = 60000) {
  return QTest::qWaitFor(done, ms);
}

// Sends real events through the X server.
inline void Xdo(const QStringList& args) {
  ASSERT_EQ(QProcess::execute("xdotool", args), 0) << args.join(' ').toStdString();
}

// Counts the last releases of each key that the application sees: a key seen going up comes
// after everything its press did, so a test knows when the events it sent have been handled.
class KeyReleases : public QObject {
 public:
  std::map<int, int> released;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(e)->isAutoRepeat())
      ++released[static_cast<QKeyEvent*>(e)->key()];
    return false;
  }
};
