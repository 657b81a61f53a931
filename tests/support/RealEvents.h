// Tests that drive real windows in an X server of their own with real events (xdotool, through
// XTest), which reach the toolkit as a user's keys and clicks do and which it handles later, in
// its own time: what they send, and how they wait for it to have been handled.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <map>

// Waits for what an event means, in an event loop, as the program waits for its events: what
// the events start (a menu's handler that builds and shows a window) runs as in the program.
// A condition met once counts, as the window manager's view can change again by the time the
// loop has ended (a window activated a second time as a modal window goes).  The bound only
// ends a test whose event was lost, generous for a machine under load.
template <class Condition>
bool WaitFor(Condition done, int ms = 60000) {
  if (done()) return true;
  bool met = false;
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (!met && done()) {
      met = true;
      loop.quit();
    }
  });
  poll.start(10);
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
  return met;
}

// Sends real events through the X server.
inline void Xdo(const QStringList& args) {
  ASSERT_EQ(QProcess::execute("xdotool", args), 0) << args.join(' ').toStdString();
}

// Clicks the left button at a point of the screen.
inline void ClickAt(QPoint p) {
  // A move onto the pointer's own place never ends its --sync wait.
  if (QCursor::pos() == p)
    Xdo({"click", "1"});
  else
    Xdo({"mousemove", "--sync", QString::number(p.x()), QString::number(p.y()), "click", "1"});
}
inline void Click(QWidget* widget) { ClickAt(widget->mapToGlobal(widget->rect().center())); }

// Chooses an item of the window's menu bar with real clicks: the menu's title, then the item.
inline void ChooseFromMenu(QWidget* window, int menu, int item) {
  auto* bar = window->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  ClickAt(bar->mapToGlobal(bar->actionGeometry(bar->actions().at(menu)).center()));
  ASSERT_TRUE(WaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }));
  auto* dropped = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ClickAt(dropped->mapToGlobal(dropped->actionGeometry(dropped->actions().at(item)).center()));
}

// Counts the last releases of each key that the application sees, while it lives: a key seen
// going up comes after everything its press did, so a test knows when the events it sent have
// been handled.
class KeyReleases : public QObject {
 public:
  KeyReleases() { QCoreApplication::instance()->installEventFilter(this); }
  ~KeyReleases() override { QCoreApplication::instance()->removeEventFilter(this); }

  // Sends keys through the X server (xdotool with `args`) and waits until the application has
  // seen `last` go up; false if they could not be sent or it did not within `ms`.
  bool Send(const QStringList& args, Qt::Key last, int ms = 60000) {
    const int before = released_[last];
    return QProcess::execute("xdotool", args) == 0 &&
           WaitFor([&] { return released_[last] > before; }, ms);
  }

  // Taps Ctrl, which does nothing, and waits until the application has seen it go up: every
  // real event sent before has been handled.  The tap is sent again while no window of the
  // application takes keys (the keyboard between two windows), or where the release of a tap
  // goes astray (to a menu that its press closed).
  bool Settle() {
    for (int attempt = 0; attempt < 20; ++attempt)
      if (Send({"key", "ctrl"}, Qt::Key_Control, 3000)) return true;
    return false;
  }

  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(e)->isAutoRepeat())
      ++released_[static_cast<QKeyEvent*>(e)->key()];
    return false;
  }

 private:
  std::map<int, int> released_;
};
