// Builds a window's Qt menu bar from the program's MenuBar tree and dispatches menu choices.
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
