// The command key of the program's keyboard: Ctrl.  Keyboard.OSKey, which the key rules read,
// and the text fields, which decide by it whether a key types its character, share this one
// definition, so that a key the rules let pass as typed is typed.
#pragma once

#include <Qt>

namespace fw {

inline constexpr Qt::KeyboardModifier kCommandModifier = Qt::ControlModifier;

inline bool CommandHeld(Qt::KeyboardModifiers modifiers) {
  return modifiers.testFlag(kCommandModifier);
}

}  // namespace fw
