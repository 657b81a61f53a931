// The window that a dialog belongs to: the one that asked, and the Qt parent and look the
// dialog takes from it.
#pragma once

#include "gui/Dialogs.h"

class QWidget;

namespace fw {

// The Qt parent of the dialog: the widget of its owner, or nullptr when it has none or the
// owner has closed.
QWidget* DialogParent(const DialogRequest& request);
// Lets the dialog take the look of its window.
void PrepareDialog(QWidget& dialog);
// The program's window that a dialog belongs to when the request names none.
::Window* AskingWindow();

}  // namespace fw
