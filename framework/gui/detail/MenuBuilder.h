// A window's Qt menu bar built from the program's MenuBar tree, its choices and its shortcuts.
#pragma once

#include "runtime/Object.h"

class MenuBar;
class MenuItem;
class Window;
class QKeySequence;

namespace fw {

void AttachMenuBar(Window& window, const rt::Ref<MenuBar>& bar);
void DetachMenuBar(Window& window);
// Gives the window the shortcuts of the application menu bar's items that act by themselves
// (Quit), unless its own menu bar holds them already.
void BindApplicationItems(Window& window);
// The application's menu bar changed: every open window takes its items afresh.
void ApplicationMenuBarChanged();
// Whether the key sequence is a menu shortcut of the window (matched before a text field).
bool IsMenuShortcut(const Window& window, const QKeySequence& keys);
// Chooses the window's item of that shortcut, as the shortcut itself does; false when none.
bool RunMenuShortcut(Window& window, const QKeySequence& keys);
// Lets the Qt actions follow a change of the item.
void MenuItemChanged(const MenuItem& item);

}  // namespace fw
