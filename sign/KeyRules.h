// What a key pressed in a message row's text field does: whether the field may act on it, what
// the error line says, and what the Command shortcuts copy, cut or paste.
#pragma once

#include <optional>
#include <string_view>

#include "runtime/Strings.h"

namespace sign {

struct KeyContext {
  String key;   // one character
  String text;  // the row text, after the limit rule has cut it
  int limit = 0;
  String effect;  // texts of the row's effect and font popups
  String font;
  bool commandHeld = false;
  bool clipboardHasText = false;
  String clipboardText;
  bool returnOrEnterDown = false;  // Return or keypad Enter is down right now
};

enum class KeyAction {
  None,
  Paste,        // set the clipboard (when clipboardText is set), then paste
  Copy,         // copy the selection
  Cut,          // copy the selection, then remove it
  RefusePaste,  // show pasteRefusedText in a message box; nothing is pasted
};

struct KeyDecision {
  bool swallow = false;
  String message;  // shown in red on the error line; empty: the line stays empty
  KeyAction action = KeyAction::None;
  std::optional<String> clipboardText;  // the paste's cut text, left on the clipboard
  String pasteText;                     // what the paste inserts
};

// Text, buttons and title of the message box that refuses a paste into a Hold row in the small
// font; endOfLine is the platform's line end.
String PasteRefusedText(std::string_view endOfLine);
inline constexpr int kPasteRefusedButtons = 16;
inline constexpr const char* kPasteRefusedTitle = "Message";

KeyDecision DecideKey(const KeyContext& c);

}  // namespace sign
