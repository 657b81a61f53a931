// The menu shortcuts and Esc while a popup (a dropped menu, a popup menu's list) holds the
// keyboard.
#pragma once

class QApplication;

namespace fw {

// Once per application, where the application object is built.
void InstallPopupKeys(QApplication& app);

}  // namespace fw
