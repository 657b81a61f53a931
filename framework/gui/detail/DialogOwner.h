// The window that a dialog belongs to: the one that asked, and the Qt parent and look the
// dialog takes from it.
#pragma once

#include <functional>

#include "gui/Dialogs.h"

class QDialog;
class QWidget;

namespace fw {

// The Qt parent of the dialog: the widget of its owner, or nullptr when it has none or the
// owner has closed.
QWidget* DialogParent(const DialogRequest& request);
// Runs dialog, made on the heap with DialogParent as its parent, modally in the look of its
// window, hands its result to read while the dialog still stands, and deletes it.  The dialog
// is watched: its window may be destroyed while it waits and take the dialog along, and read is
// then not called.  An exception that ends the wait takes the dialog away with it.
void ExecWatched(QDialog* dialog, const std::function<void(int result)>& read);
// The program's window that a dialog belongs to when the request names none.
::Window* AskingWindow();

}  // namespace fw
