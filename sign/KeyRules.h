// What a key pressed in a message row's text field does: whether the field may act on it, what
// the error line says, and what the Command shortcuts copy, cut or paste.
#pragma once

#include <optional>
#include <string_view>

#include "runtime/Strings.h"

namespace sign {

// The keys as the text field hands them over.
inline constexpr char kKeyHome = 1;
inline constexpr char kKeyEnd = 4;
inline constexpr char kKeyInsert = 5;
inline constexpr char kKeyBackspace = 8;
inline constexpr char kKeyTab = 9;
inline constexpr char kKeyPageUp = 11;
inline constexpr char kKeyPageDown = 12;
inline constexpr char kKeyEscape = 27;
inline constexpr char kKeyLeft = 28;
inline constexpr char kKeyRight = 29;
inline constexpr char kKeyUp = 30;
inline constexpr char kKeyDown = 31;
inline constexpr char kKeyDelete = 127;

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
