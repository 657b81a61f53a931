// How a text field reads a key event: the key as the program names it, and what the field does
// with a key that its KeyDown handler let pass.  The toolkit's line edit would act on many keys
// by itself (paste, cut, undo); here each of those either goes the program's way or does
// nothing, so that text enters a field only through its mask and limit.
#pragma once

#include <QKeyEvent>

#include "runtime/Strings.h"

namespace fw {

// The key as the program names it: a typed character as itself, the keys of runtime/KeyCodes.h as
// their control character, and any other key that gives no character as the toolkit's name
// for it ("F1", "Print").  The text decides, whatever the key code: a key the toolkit does not
// know is named by the text it carries.  Empty for a modifier or lock key pressed alone (the
// program sees it only as held, through Keyboard) and for an unknown key that carries no text.
String KeyText(const QKeyEvent& e);

enum class FieldEdit {
  Type,         // a character the user typed: through the mask and the limit
  Paste,        // the clipboard's text, through the mask and the limit
  Copy,         // the selection to the clipboard
  Cut,          // the selection to the clipboard, then deleted
  Backspace,    // the selection or the previous character deleted
  Delete,       // the selection or the next character deleted; the clipboard is left alone
  DeleteToEnd,  // from the caret to the end deleted, without copying
  DeleteLine,   // the whole text deleted, without copying
  Toolkit,      // caret moves, selection and word deletes: the line edit does them
  Refuse,       // undo, redo and the X11 selection paste: nothing happens
  Ignore,       // not an editing key: handed on to the window
};

// What a key that KeyDown let pass does in the field, by the platform's key bindings.
FieldEdit EditOfKey(const QKeyEvent& e);

}  // namespace fw
