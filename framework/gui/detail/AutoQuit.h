// The application's AutoQuit, told by every window that closes.  It lives beside Quit
// (Application.cpp), whose closing of the windows must not quit again through it.
#pragma once

namespace fw {

// Quits when no window is left open and the application's AutoQuit asks for it.
void WindowClosed();

}  // namespace fw
