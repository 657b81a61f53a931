#include "gui/Keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <set>

#include "gui/detail/CommandKey.h"
#include "gui/detail/ControlEvents.h"
#include "gui/detail/KeyStateFilter.h"
#include "runtime/KeyCodes.h"

namespace fw {
namespace {
Qt::KeyboardModifiers g_modifiers;
std::set<int> g_down;

// Follows the keyboard through every key event the application sees, so that the state
// read during a key handler is that of the key being handled.
class KeyStateFilter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    // Keys released while another program has the keyboard are never seen here: nothing
    // counts as held once the application loses it.
    if (e->type() == QEvent::ApplicationDeactivate) {
      g_down.clear();
      g_modifiers = {};
    }
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease ||
        e->type() == QEvent::ShortcutOverride) {
      auto* ke = static_cast<QKeyEvent*>(e);
      g_modifiers = ke->modifiers();
      if (e->type() == QEvent::KeyPress) g_down.insert(ke->key());
      if (e->type() == QEvent::KeyRelease && !ke->isAutoRepeat()) g_down.erase(ke->key());
    }
    return false;
  }
};
}  // namespace

void InstallKeyStateFilter(QApplication& app) {
  static KeyStateFilter filter;
  app.installEventFilter(&filter);
}

}  // namespace fw

bool Keyboard::OSKey() { return fw::CommandHeld(fw::g_modifiers); }
bool Keyboard::ShiftKey() { return fw::g_modifiers & Qt::ShiftModifier; }

bool Keyboard::AsyncKeyDown(int keyCode) {
  switch (keyCode) {
    case KeyCode::kReturnVirtualKey:
      return fw::g_down.count(Qt::Key_Return) > 0;
    case KeyCode::kKeypadEnterVirtualKey:
      return fw::g_down.count(Qt::Key_Enter) > 0;
    default:
      return false;
  }
}

bool IsContextualClick() { return fw::ContextualClick(); }
