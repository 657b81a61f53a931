// The program's windows as the X server and the window manager have them (xprop, xwininfo):
// which window is active, how they are stacked and framed, and where they are.  For the tests
// that drive real windows under a real window manager (RealEvents.h).
#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

inline QString RunForOutput(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A property of a client window as the window manager reads it.
inline QString Prop(WId id, const char* name) {
  return RunForOutput("xprop", {"-id", QString::number(id), name});
}

// The window ids that a property of the root window lists, in order.
inline std::vector<quint64> RootWindows(const char* name) {
  std::vector<quint64> ids;
  static const QRegularExpression hex("0x[0-9a-fA-F]+");
  for (const auto& m : hex.globalMatch(RunForOutput("xprop", {"-root", name})))
    ids.push_back(m.captured().toULongLong(nullptr, 16));
  return ids;
}

// The window that the window manager made active.
inline quint64 ActiveWindow() {
  auto ids = RootWindows("_NET_ACTIVE_WINDOW");
  return ids.empty() ? 0 : ids[0];
}

// Whether the window manager stacks `upper` above `lower` (its list runs bottom to top).
inline bool StackedAbove(WId upper, WId lower) {
  auto ids = RootWindows("_NET_CLIENT_LIST_STACKING");
  auto up = std::find(ids.begin(), ids.end(), upper);
  auto low = std::find(ids.begin(), ids.end(), lower);
  return up != ids.end() && low != ids.end() && up > low;
}

// The window's content on screen, as the X server has it.
inline QRect ClientOf(WId id) {
  const QString info = RunForOutput("xwininfo", {"-id", QString::number(id)});
  auto field = [&](const char* label) {
    QRegularExpression re(QString(label) + ":\\s*(-?\\d+)");
    return re.match(info).captured(1).toInt();
  };
  return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
               field("Height"));
}

// The window with its frame, as the window manager placed it; empty until it has framed it.
inline QRect FrameOf(WId id) {
  static const QRegularExpression number("-?\\d+");
  std::vector<int> extents;
  for (const auto& m : number.globalMatch(Prop(id, "_NET_FRAME_EXTENTS").section('=', 1)))
    extents.push_back(m.captured().toInt());
  if (extents.size() != 4) return {};
  return ClientOf(id).adjusted(-extents[0], -extents[2], extents[1], extents[3]);
}

// Whether the window manager has framed the window and the toolkit knows where it put it, so
// that a point of a control maps to where a real click finds it.
inline bool Placed(QWidget* window) {
  const WId id = window->winId();
  return !FrameOf(id).isEmpty() && window->geometry() == ClientOf(id);
}

// Whether the window is the window manager's active window and placed (above): the state a
// window that has just opened comes to, in which real clicks find its controls.
inline bool ActiveAndPlaced(QWidget* window) {
  return ActiveWindow() == window->winId() && Placed(window);
}

// The window manager that the test runs under (scripts/in-x-server.sh names it).
inline std::string WindowManagerName() {
  const char* name = std::getenv("TDE_WINDOW_MANAGER");
  return name ? name : "";
}

// Whether the modal window `modal`, shown over `owner`, has the keyboard: it is the window
// manager's active window, but for a window manager that activates a window clicked under a
// modal one (KWin), which then leaves the owner active while the toolkit hands the modal window
// the keys.
inline bool ModalHasTheKeyboard(QWidget* modal, QWidget* owner) {
  const quint64 active = ActiveWindow();
  return modal->isActiveWindow() &&
         (active == modal->winId() || (WindowManagerName() == "kwin" && active == owner->winId()));
}

// A point of the widget, near its left edge, that `cover` (a frame on screen) does not hide.
inline QPoint Uncovered(QWidget* widget, const QRect& cover) {
  for (int x = 3; x < widget->width(); x += 4) {
    const QPoint p = widget->mapToGlobal(QPoint(x, widget->height() / 2));
    if (!cover.contains(p)) return p;
  }
  ADD_FAILURE() << "the widget lies wholly under the window";
  return {};
}
