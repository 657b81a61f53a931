// The toolkit's record of the window that has the keyboard, kept to what the window manager
// did.
//
// A click on a window under a modal one makes some window managers (KWin) activate the window
// clicked.  The toolkit answers by asking for the modal window instead and, whether the window
// manager grants that or not, goes on counting the modal window as the one with the keyboard,
// which keeps its keys (Esc) reaching it.  When the modal window goes, the window manager has
// nothing to do, as the window under it has the keyboard already: no focus event comes, and
// the toolkit is left with no active window, so that no window shortcut matches while the user
// types into the window in front.
#pragma once

namespace fw {

// Once, when the toolkit's application object exists: whenever the toolkit is left with no
// active window, it learns which of the program's windows holds the keyboard, if one does.
// Nothing to do off X11.
void FollowWindowManagerFocus();

}  // namespace fw
