// Keeps the keyboard state that Keyboard reads (Keyboard.cpp) by watching every key event of
// the application.
#pragma once

class QApplication;

namespace fw {

void InstallKeyStateFilter(QApplication& app);

}  // namespace fw
