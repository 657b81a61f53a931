#include "gui/detail/MenuBuilder.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QShortcut>
#include <vector>

#include "gui/Application.h"
#include "gui/MenuItem.h"
#include "gui/Window.h"
#include "gui/detail/Convert.h"
#include "gui/detail/Dispatch.h"
#include "gui/detail/WindowMenuBar.h"
#include "gui/detail/WindowWidget.h"
#include "runtime/Runtime.h"

namespace fw {
namespace {

struct Binding {
  rt::Ref<MenuItem> item;
  QPointer<QAction> action;  // its entry in the window's own menus
  const Window* window;
  QPointer<QShortcut> shortcut;  // an item's, not a menu's
  bool fromApplication = false;  // an item of the application's bar, with no entry here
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
// the focus, and the toolkit would run neither.
void Sync(const Binding& b) {
  const MenuItem& item = *b.item;
  const QKeySequence keys = ShortcutKeys(item.KeyboardShortcut());
  if (QAction* a = b.action) {
    QString text = Q(item.Text());
    if (!keys.isEmpty()) text += u'\t' + keys.toString(QKeySequence::NativeText);
    a->setText(text);
    a->setVisible(item.Visible());
    a->setEnabled(item.Enabled());
    a->setCheckable(item.Checked() || a->isCheckable());
    a->setChecked(item.Checked());
  }
  if (b.shortcut) b.shortcut->setKey(keys);
}

// The key's one owner in the window, which acts also for a hidden item (the action's shortcut
// would not) and whatever control of the window holds the focus.  It follows the item's
// shortcut; without one it has no key and never acts.  While a popup holds the keyboard the
// toolkit matches no window's shortcut: the application's PopupKeys filter takes the key there.
QShortcut* NewShortcut(Window& window, const rt::Ref<MenuItem>& item) {
  auto* shortcut = new QShortcut(window.NativeWidget());
  shortcut->setContext(Qt::WindowShortcut);
  Window* w = &window;
  QObject::connect(shortcut, &QShortcut::activated, shortcut, [w, item] { Choose(w, item); });
  return shortcut;
}

// Forgets the bindings that `doomed` picks.  A shortcut may be the one whose key is being
// handled: it goes once that has finished, and takes no key meanwhile.
template <class Doomed>
void DropBindings(Doomed doomed) {
  auto& all = Bindings();
  for (auto& b : all)
    if (doomed(b) && b.shortcut) {
      b.shortcut->setKey(QKeySequence());
      b.shortcut->deleteLater();
    }
  std::erase_if(all, doomed);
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
      b.shortcut = NewShortcut(window, item);
    }
    Sync(b);
    Bindings().push_back(b);
  }
}

void CollectSelfActing(const MenuItem& parent, std::vector<rt::Ref<MenuItem>>& out) {
  for (int i = 0; i < parent.Count(); ++i) {
    rt::Ref<MenuItem> item = parent.Item(i);
    if (item->Count() > 0)
      CollectSelfActing(*item, out);
    else if (item->ActsByItself())
      out.push_back(item);
  }
}

const Binding* FindShortcut(const Window& window, const QKeySequence& keys) {
  if (keys.isEmpty()) return nullptr;
  for (auto& b : Bindings())
    if (b.window == &window && b.shortcut && b.shortcut->key() == keys) return &b;
  return nullptr;
}

}  // namespace

void AttachMenuBar(Window& window, const rt::Ref<MenuBar>& bar) {
  DetachMenuBar(window);
  auto* qbar = new WindowMenuBar(window.NativeWidget());
  window.NativeWidget()->setMenuBar(qbar);
  if (bar) {
    for (int i = 0; i < bar->Count(); ++i) {
      rt::Ref<MenuItem> menuItem = bar->Item(i);
      QMenu* menu = qbar->addMenu(Q(menuItem->Text()));
      menu->menuAction()->setVisible(menuItem->Visible());
      Bindings().push_back({menuItem, menu->menuAction(), &window, nullptr});
      AddItems(window, menu, *menuItem);
    }
  }
  BindApplicationItems(window);
}

void DetachMenuBar(Window& window) {
  DropBindings([&](const Binding& b) { return b.window == &window || (!b.action && !b.shortcut); });
}

void BindApplicationItems(Window& window) {
  DropBindings([&](const Binding& b) { return b.window == &window && b.fromApplication; });

  auto& all = Bindings();
  auto app = rt::Cast<Application>(rt::getAppObject());
  rt::Ref<MenuBar> bar = app ? app->GetMenuBar() : nullptr;
  if (!bar) return;
  std::vector<rt::Ref<MenuItem>> items;
  CollectSelfActing(*bar, items);
  for (auto& item : items) {
    const bool own = std::any_of(all.begin(), all.end(), [&](const Binding& b) {
      return b.window == &window && b.item == item;
    });
    if (own) continue;
    Binding b{item, nullptr, &window, NewShortcut(window, item), true};
    Sync(b);
    all.push_back(b);
  }
}

void ApplicationMenuBarChanged() {
  for (Window* w : Window::OpenWindows()) BindApplicationItems(*w);
}

bool IsMenuShortcut(const Window& window, const QKeySequence& keys) {
  return FindShortcut(window, keys) != nullptr;
}

bool RunMenuShortcut(Window& window, const QKeySequence& keys) {
  const Binding* b = FindShortcut(window, keys);
  if (!b) return false;
  Choose(&window, b->item);
  return true;
}

void MenuItemChanged(const MenuItem& item) {
  for (auto& b : Bindings())
    if (b.item.get() == &item && (b.action || b.shortcut)) Sync(b);
}

}  // namespace fw
