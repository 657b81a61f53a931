// Mouse enter, exit and press of every control, raised through one event filter.
#include "gui/detail/ControlEvents.h"

#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>

#include "gui/Control.h"
#include "gui/detail/Dispatch.h"

namespace fw {
namespace {

// True only while the MouseDown handler of a right click or Ctrl+left click runs; ContextualClick
// reads it.
bool g_contextual = false;

// Reads the control stored in the widget's "tdeControl" property; for a widget without one this is
// null and the filter lets the event through untouched.
RectControl* ControlOf(QObject* o) {
  return static_cast<RectControl*>(o->property("tdeControl").value<void*>());
}

class ControlEventFilter : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    RectControl* c = ControlOf(o);
    if (!c) return false;
    switch (e->type()) {
      case QEvent::Enter:
        if (c->MouseEnter) Dispatch([c] { c->MouseEnter(*c); });
        return false;
      case QEvent::Leave:
        if (c->MouseExit) Dispatch([c] { c->MouseExit(*c); });
        return false;
      case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        // With no handler, or a disabled control, the press goes on to the widget as usual.
        if (!c->MouseDown || !c->Enabled()) return false;
        bool contextual =
            me->button() == Qt::RightButton ||
            (me->button() == Qt::LeftButton && (me->modifiers() & Qt::ControlModifier));
        bool swallow = false;
        const QPoint p = me->position().toPoint();
        // Set before the handler and cleared after it. Dispatch is noexcept, so the flag is always
        // reset. If the handler fails, swallow stays false and the widget still gets the press.
        SetContextualClick(contextual);
        Dispatch([&] { swallow = c->MouseDown(*c, p.x(), p.y()); });
        SetContextualClick(false);
        return swallow;
      }
      default:
        return false;
    }
  }
};

}  // namespace

void SetContextualClick(bool contextual) { g_contextual = contextual; }
bool ContextualClick() { return g_contextual; }

bool InstallControlEvents(QWidget* widget) {
  // One filter object is shared by every control's widget.
  static ControlEventFilter filter;
  widget->installEventFilter(&filter);
  widget->setMouseTracking(true);
  return true;
}

}  // namespace fw
