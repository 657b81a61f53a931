// The menu shortcuts and Esc while a popup (a dropped menu, a popup menu's list) holds the
// keyboard.
#pragma once

namespace fw {

// Once per application; the menu shortcuts install it.
void InstallPopupKeys();

}  // namespace fw
