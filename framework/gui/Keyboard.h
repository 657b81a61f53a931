// The keyboard's state.  The command key is Ctrl here.
#pragma once

namespace Keyboard {
// True while Ctrl is held.
bool OSKey();
bool ShiftKey();
// Whether the key with that virtual key code is down: KeyCode::kReturnVirtualKey (&h24) or
// KeyCode::kKeypadEnterVirtualKey (&h4C) (runtime/KeyCodes.h).
bool AsyncKeyDown(int keyCode);
}  // namespace Keyboard

// True while the mouse press being handled asks for a contextual menu (right button, or
// Ctrl with the left button).
bool IsContextualClick();
