// While a popup holds the keyboard, the toolkit matches no shortcut of the window below it, and
// a menu of the menu bar closed by Esc leaves the bar holding the keyboard.  Here a menu
// shortcut of the popup's window closes the popups and acts once, as with nothing dropped
// down; Esc on a menu of the bar closes it and gives the keyboard back to the control that had
// it, so that typing goes on where it was.
#include "gui/detail/PopupKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include "gui/detail/MenuBuilder.h"
#include "gui/detail/WindowMenuBar.h"
#include "gui/detail/WindowWidget.h"

namespace fw {
namespace {

// The program's window a popup belongs to, through the control or menu bar that opened it.
WindowWidget* OwnerWindow(const QWidget& popup) {
  for (QWidget* p = popup.parentWidget(); p; p = p->parentWidget())
    if (auto* w = dynamic_cast<WindowWidget*>(p->window())) return w;
  return nullptr;
}

void ClosePopups(WindowWidget& owner) {
  // Innermost first: closing one takes it off the toolkit's list of popups.
  QWidget* popup = QApplication::activePopupWidget();
  while (popup) {
    popup->close();
    QWidget* next = QApplication::activePopupWidget();
    if (next == popup) break;
    popup = next;
  }
  if (auto* bar = dynamic_cast<WindowMenuBar*>(owner.menuWidget())) bar->GiveKeyboardBack();
}

bool IsMenuOfMenuBar(const QWidget& popup) {
  return qobject_cast<const QMenu*>(&popup) && qobject_cast<QMenuBar*>(popup.parentWidget());
}

class PopupKeys : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* receiver, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    QWidget* popup = QApplication::activePopupWidget();
    auto* target = qobject_cast<QWidget*>(receiver);
    if (!popup || !target || target->window() != popup) return false;
    WindowWidget* owner = OwnerWindow(*popup);
    if (!owner) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    const QKeySequence keys(key->keyCombination());
    Window& window = owner->owner();
    if (IsMenuShortcut(window, keys)) {
      ClosePopups(*owner);
      RunMenuShortcut(window, keys);
      return true;
    }
    if (key->matches(QKeySequence::Cancel) && IsMenuOfMenuBar(*popup)) {
      ClosePopups(*owner);
      return true;
    }
    return false;
  }
};

}  // namespace

void InstallPopupKeys(QApplication& app) { app.installEventFilter(new PopupKeys(&app)); }

}  // namespace fw
