#include "gui/detail/MenuBuilder.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <map>
#include <vector>

#include "gui/MenuItem.h"
#include "gui/Window.h"
#include "gui/detail/Convert.h"
#include "gui/detail/Dispatch.h"
#include "gui/detail/WindowWidget.h"

namespace fw {
namespace {

struct Binding {
  rt::Ref<MenuItem> item;
  QPointer<QAction> action;
  const Window* window;
  QPointer<QShortcut> shortcut;  // an item's, not a menu's
};

std::vector<Binding>& Bindings() {
  static std::vector<Binding> b;
  return b;
}

// "Cmd+O" is Ctrl+O here.
QKeySequence ShortcutKeys(const String& shortcut) {
  if (shortcut.empty()) return {};
  String s = ReplaceAll(shortcut, "Cmd+", "Ctrl+");
  return QKeySequence(Q(s));
}

// The text fields' own handling of the standard edit item, where no handler took it.
bool RunStandardItem(const MenuItem& item) {
  if (item.Name() != "EditSelectAll") return false;
  if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) edit->selectAll();
  return true;
}

// The item is taken by value: the handler may replace the menu bar, and with it the
// connection that holds the caller's reference.
void Choose(Window* window, rt::Ref<MenuItem> keep) {
  Dispatch([&] {
    if (keep->Action(window)) return;
    if (window && window->RunMenuHandler(keep->Name())) return;
    RunStandardItem(*keep);
  });
}

// The action only shows its key, after a tab as the menu expects it: the window-wide shortcut
// owns the key.  Were the action to own it too, both would match whenever the menu bar holds
// the focus (after a menu closes by Esc), and the toolkit would run neither.
void Sync(const Binding& b) {
  const MenuItem& item = *b.item;
  const QKeySequence keys = ShortcutKeys(item.KeyboardShortcut());
  QString text = Q(item.Text());
  if (!keys.isEmpty()) text += u'\t' + keys.toString(QKeySequence::NativeText);
  QAction* a = b.action;
  a->setText(text);
  a->setVisible(item.Visible());
  a->setEnabled(item.Enabled());
  a->setCheckable(item.Checked() || a->isCheckable());
  a->setChecked(item.Checked());
  if (b.shortcut) b.shortcut->setKey(keys);
}

void AddItems(Window& window, QMenu* menu, const MenuItem& parent) {
  for (int i = 0; i < parent.Count(); ++i) {
    rt::Ref<MenuItem> item = parent.Item(i);
    Binding b{item, nullptr, &window, nullptr};
    if (item->Count() > 0) {
      QMenu* sub = menu->addMenu(Q(item->Text()));
      AddItems(window, sub, *item);
      b.action = sub->menuAction();
    } else {
      b.action = menu->addAction(Q(item->Text()));
      Window* w = &window;
      QObject::connect(b.action, &QAction::triggered, b.action, [w, item] { Choose(w, item); });
      // The key's one owner, which acts also for a hidden item (the action's shortcut would
      // not) and whatever control of the window holds the focus.  It follows the item's
      // shortcut; without one it has no key and never acts.
      b.shortcut = new QShortcut(window.NativeWidget());
      b.shortcut->setContext(Qt::WindowShortcut);
      QObject::connect(b.shortcut, &QShortcut::activated, b.action, [w, item] { Choose(w, item); });
    }
    Sync(b);
    Bindings().push_back(b);
  }
}

}  // namespace

void AttachMenuBar(Window& window, const rt::Ref<MenuBar>& bar) {
  DetachMenuBar(window);
  auto* qbar = new QMenuBar(window.NativeWidget());
  window.NativeWidget()->setMenuBar(qbar);
  if (!bar) return;
  for (int i = 0; i < bar->Count(); ++i) {
    rt::Ref<MenuItem> menuItem = bar->Item(i);
    QMenu* menu = qbar->addMenu(Q(menuItem->Text()));
    menu->menuAction()->setVisible(menuItem->Visible());
    Bindings().push_back({menuItem, menu->menuAction(), &window, nullptr});
    AddItems(window, menu, *menuItem);
  }
}

void DetachMenuBar(Window& window) {
  auto& b = Bindings();
  std::erase_if(b, [&](const Binding& x) { return x.window == &window || !x.action; });
  for (auto* sc : window.NativeWidget()->findChildren<QShortcut*>()) delete sc;
}

bool IsMenuShortcut(const Window& window, const QKeySequence& keys) {
  for (auto& b : Bindings())
    if (b.window == &window && b.action && !b.item->KeyboardShortcut().empty() &&
        ShortcutKeys(b.item->KeyboardShortcut()) == keys)
      return true;
  return false;
}

void MenuItemChanged(const MenuItem& item) {
  for (auto& b : Bindings())
    if (b.item.get() == &item && b.action) Sync(b);
}

}  // namespace fw
