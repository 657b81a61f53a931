// Seams inside the framework between windows, menus and the application: a window's Qt menu
// bar built from the program's MenuBar tree, its choices and its shortcuts (MenuBuilder.cpp),
// and the deferred destruction of closed windows that Window and Application share
// (Application.cpp).
#pragma once

#include <memory>

#include "runtime/Object.h"

class MenuBar;
class MenuItem;
class Window;
class QKeySequence;

namespace fw {

void AttachMenuBar(Window& window, const rt::Ref<MenuBar>& bar);
void DetachMenuBar(Window& window);
// Whether the key sequence is a menu shortcut of the window (matched before a text field).
bool IsMenuShortcut(const Window& window, const QKeySequence& keys);
// Lets the Qt actions follow a change of the item.
void MenuItemChanged(const MenuItem& item);

// Window lifetime helpers shared by Window and Application.
void DestroyLater(std::shared_ptr<Window> window);
void WindowClosed();
// Destroys closed windows at once (before the toolkit goes away).
void DestroyClosedWindowsNow();

}  // namespace fw
