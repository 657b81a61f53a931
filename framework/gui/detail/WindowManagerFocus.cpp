#include "gui/detail/WindowManagerFocus.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <memory>

namespace fw {
namespace {

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};

xcb_connection_t* X11Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// The X window that holds the keyboard, as the server has it now.
xcb_window_t KeyboardWindow(xcb_connection_t* c) {
  std::unique_ptr<xcb_get_input_focus_reply_t, FreeReply> reply(
      xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  return reply ? reply->focus : xcb_window_t(XCB_NONE);
}

// The program's window on the screen whose X window is `id`.
QWidget* ShownWindowOf(xcb_window_t id) {
  if (id == XCB_NONE) return nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->internalWinId() == id) return w;
  return nullptr;
}

void CatchUp() {
  // A modal window or a popup takes the keys whatever window holds them.
  if (QApplication::activeWindow() || QApplication::activeModalWidget() ||
      QApplication::activePopupWidget())
    return;
  xcb_connection_t* c = X11Connection();
  QWidget* holder = ShownWindowOf(KeyboardWindow(c));
  if (!holder) return;
  // The focus event that the window would have had, had the keyboard moved to it: the toolkit
  // takes it as it takes the server's own, and activates the window throughout.  An empty event
  // mask sends it to this program alone.
  xcb_focus_in_event_t e{};
  e.response_type = XCB_FOCUS_IN;
  e.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
  e.event = xcb_window_t(holder->internalWinId());
  e.mode = XCB_NOTIFY_MODE_NORMAL;
  xcb_send_event(c, false, e.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
  xcb_flush(c);
}

// Sees the toolkit deactivate a window and leave none active.
class Deactivations : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::ActivationChange && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow() && !QApplication::activeWindow()) {
      // Once the events already queued have been handled: the window manager's own focus event
      // may be among them.
      QTimer::singleShot(0, this, CatchUp);
    }
    return false;
  }
};

}  // namespace

void FollowWindowManagerFocus() {
  if (X11Connection()) qApp->installEventFilter(new Deactivations(qApp));
}

}  // namespace fw
