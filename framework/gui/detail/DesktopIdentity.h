// How the desktop recognises the program's windows: the name of its desktop entry (the Wayland
// app id, and the hint window lists on X11 read) and the icon every window carries, so that a
// dock or task switcher shows the same entry and icon as the menu.
#pragma once

namespace fw {

// Call once the toolkit's application object exists, before the first window is shown.
void ApplyDesktopIdentity();

}  // namespace fw
