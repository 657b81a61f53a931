/*
 * Decides what a key does in a row's text field from a KeyContext snapshot, without touching any
 * control. DecideKey tries the cases in order: a field at or over its limit, a held Command key, a
 * character of the message alphabet, then any other key. A row that is both Hold and Small selects
 * the wide-character messages and refuses pastes. The caller applies the returned swallow flag,
 * message and action.
 */
#include "KeyRules.h"

#include "RowLimit.h"
#include "runtime/ControlCharacters.h"
#include "runtime/KeyCodes.h"

namespace sign {

namespace {

// AtLimit puts "Max length reached! Only " and the limit in front of this text.
const String kLimit7Message =
    "characters allowed! 7th character cannot be a wide character, M, W, @, *, &&.";
const String kLimit6Message =
    "Contains wide character(s), M, W, @, *, &&.  Total string length reduced to 6 characters.  "
    "No more than 4 wide characters can be used.";
const String kLimit5Message =
    "Message contains 5 wide characters, M, W, @, *, &&. String length reduced to 5 characters.";
const String kSixthNotWideMessage = "6th character cannot be a wide character, M, W, @, *, &&.";
const String kWideReachedMessage =
    "Max length reached! Message contains wide character, M, W, @, *, &&.";
const String kFifthWideMessage =
    "Message contains 5 wide characters, M, W, @, *, &&. String lenth reduce to 5!";

String MaxLengthMessage(int limit) {
  return "Max length reached! Only " + Str(limit) + " characters allowed!";
}

bool IsKey(const String& key, char code) { return key == String(1, code); }

// The message alphabet, with lower-case letters counted as their capitals: the comparison
// folds ASCII letters to upper case, so "[" to "`" and "{" to "~" stay outside.  A key named
// by several characters ("F1") is no character of it.
bool IsTypedCharacter(const String& key) {
  const String k = Uppercase(key);
  // Comparing strings of one character keeps codes 32 to 90, the font's range: "a" becomes "A" and
  // passes, but "[" (91) does not.
  return Len(k) == 1 && k >= " " && k <= "Z";
}

// The keys that pass at the limit: they never add a character.
bool DeletesOrMovesCaret(const String& key) {
  return IsKey(key, KeyCode::kBackspace) || IsKey(key, KeyCode::kDelete) ||
         IsKey(key, KeyCode::kLeft) || IsKey(key, KeyCode::kRight);
}

String KeyName(const String& key) {
  if (IsKey(key, KeyCode::kEscape)) return "Esc";
  if (IsKey(key, KeyCode::kInsert)) return "Insert";
  if (IsKey(key, KeyCode::kHome)) return "Home";
  if (IsKey(key, KeyCode::kEnd)) return "End";
  if (IsKey(key, KeyCode::kPageUp)) return "PageUp";
  if (IsKey(key, KeyCode::kPageDown)) return "PageDown";
  // Up and Down are named as arrow characters.
  if (IsKey(key, KeyCode::kUp)) return Chr(0x2191);
  if (IsKey(key, KeyCode::kDown)) return Chr(0x2193);
  return key;
}

KeyDecision Decision(bool swallow, String message) {
  KeyDecision d;
  d.swallow = swallow;
  d.message = std::move(message);
  return d;
}
KeyDecision Pass(String message = {}) { return Decision(false, std::move(message)); }
KeyDecision Swallow(String message = {}) { return Decision(true, std::move(message)); }

KeyDecision AtLimit(const KeyContext& c, bool holdSmall) {
  const String& k = c.key;
  // Deleting and caret keys still pass at or over the limit, so the user can shorten the text.
  if (DeletesOrMovesCaret(k)) return Pass();
  if (holdSmall && c.limit == 7)
    return Swallow("Max length reached! Only " + Str(c.limit) + kLimit7Message);
  if (holdSmall && c.limit == 6) return Swallow(kLimit6Message);
  if (holdSmall && c.limit == 5) return Swallow(kLimit5Message);
  return Swallow(MaxLengthMessage(c.limit));
}

KeyDecision CommandKey(const KeyContext& c, bool holdSmall) {
  // Each Command key is swallowed here; only v (with clipboard text), c and x do anything.
  KeyDecision d = Swallow();
  if (StrEqual(c.key, "v") && c.clipboardHasText) {
    if (holdSmall) {
      d.action = KeyAction::RefusePaste;
      return d;
    }
    d.action = KeyAction::Paste;
    // The field leaves control characters out of a paste: the room is spent on what enters.
    d.pasteText = WithoutControlCharacters(c.clipboardText);
    // The room is counted from the whole text; a selection the paste replaces is not
    // subtracted.  Without a limit nothing is cut.
    const int room = c.limit - Len(c.text);
    // DecideKey sends a full field to AtLimit first, so room is at least 1 here. Limit 10, text of
    // 8, paste "HELLO": room 2, so "HE" is pasted and left on the clipboard.
    if (c.limit > 0 && room < Len(d.pasteText)) {
      d.pasteText = Left(d.pasteText, room);
      d.clipboardText = d.pasteText;
    }
  } else if (StrEqual(c.key, "c")) {
    d.action = KeyAction::Copy;
  } else if (StrEqual(c.key, "x")) {
    d.action = KeyAction::Cut;
  }
  return d;
}

KeyDecision TypedCharacter(const KeyContext& c) {
  // This key would take the last place. With limit 6, a text of 5 that already holds 4 wide
  // characters refuses a sixth wide one.
  if (Len(c.text) == c.limit - 1) {
    if (c.limit == 6 && IsWideCharacter(c.key)) {
      if (CountWideCharacters(c.text) == 4) return Swallow(kSixthNotWideMessage);
      return Pass(kWideReachedMessage);
    }
    if (c.limit == 5) return Pass(kFifthWideMessage);
    return Pass(MaxLengthMessage(c.limit));
  }
  // At limit 6, every character typed short of the last place passes with the reminder.
  if (c.limit == 6) return Pass(kLimit6Message);
  return Pass();
}

KeyDecision OtherKey(const KeyContext& c) {
  const String& k = c.key;
  if (DeletesOrMovesCaret(k) || IsKey(k, KeyCode::kTab)) return Pass();
  // Return or Enter is swallowed with no message.
  if (c.returnOrEnterDown) return Swallow();
  return Swallow("The key, '" + KeyName(k) + "', is not supported!");
}

}  // namespace

String PasteRefusedText(std::string_view endOfLine) {
  return "'Command'+'v' is disabled in this mode! " + String(endOfLine) + String(endOfLine) +
         "Please type your message in textbox or change display effect or font size!";
}

KeyDecision DecideKey(const KeyContext& c) {
  // Both popup texts must contain these words; a popup with no row selected reads "" and gives
  // false.
  const bool holdSmall = InStr(c.effect, "Hold") > 0 && InStr(c.font, "Small") > 0;
  // A limit of 0 means no limit.
  if (c.limit > 0 && Len(c.text) >= c.limit) return AtLimit(c, holdSmall);
  if (c.commandHeld) return CommandKey(c, holdSmall);
  if (IsTypedCharacter(c.key)) return TypedCharacter(c);
  return OtherKey(c);
}

}  // namespace sign
