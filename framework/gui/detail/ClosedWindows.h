// Closed windows waiting to be destroyed: a window that closes is destroyed only once the
// event loop that closed it is back in control, or at once at the end of the run.
#pragma once

#include <memory>

class Window;

namespace fw {

void DestroyLater(std::shared_ptr<Window> window);
// Destroys closed windows at once (before the toolkit goes away).
void DestroyClosedWindowsNow();

}  // namespace fw
