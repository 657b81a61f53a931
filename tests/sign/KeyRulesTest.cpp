// The key rules of a row text field, fed with the limit the row rule gives for that key, as
// the key handler does.
#include <gtest/gtest.h>

#include "CaseNames.h"
#include "sign/KeyRules.h"
#include "sign/RowLimit.h"

namespace {

using sign::KeyAction;
using sign::KeyContext;
using sign::KeyDecision;

// Every message is compared exactly, so each space, doubled ampersand and spelling must match
// DecideKey's text as written.
const String M7 =
    "Max length reached! Only 7characters allowed! 7th character cannot be a wide character, M, "
    "W, @, *, &&.";
const String M6 =
    "Contains wide character(s), M, W, @, *, &&.  Total string length reduced to 6 characters.  No "
    "more than 4 wide characters can be used.";
const String M5 =
    "Message contains 5 wide characters, M, W, @, *, &&. String length reduced to 5 characters.";
const String Sixth = "6th character cannot be a wide character, M, W, @, *, &&.";
const String WideReached = "Max length reached! Message contains wide character, M, W, @, *, &&.";
const String Fifth =
    "Message contains 5 wide characters, M, W, @, *, &&. String lenth reduce to 5!";
// Max(4) gives "Max length reached! Only 4 characters allowed!", since Str prints whole numbers
// without a decimal point.
String Max(int n) { return "Max length reached! Only " + Str(n) + " characters allowed!"; }
String NotSupported(const String& name) { return "The key, '" + name + "', is not supported!"; }

// k24 is one below the Scroll/Small limit of 25 seen in the cases. k30 is longer than any limit
// tested, so pastes of it are cut.
const String k24 = "ABCDEFGHIJKLMNOPQRSTUVWX";
const String k30 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";

// The context takes the text and limit as RowTextLimit returns them for this key, not the text
// passed in. Each case therefore sees whatever the row rule makes of it, as the key handler does.
KeyContext Context(const String& effect, const String& font, const String& text,
                   const String& key) {
  const auto lim = sign::RowTextLimit(effect, font, text, key);
  KeyContext c;
  c.key = key;
  c.text = lim.text;
  c.limit = lim.limit;
  c.effect = effect;
  c.font = font;
  return c;
}

// command means Ctrl is held, and returnDown means Return or Enter is down. swallow and message
// are the expected decision.
struct KeyCase {
  const char* effect;
  const char* font;
  String text;
  String key;
  bool command;
  bool returnDown;
  bool swallow;
  String message;
};

// The key is printed as its code, because many keys are control characters that would not show.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.effect << "/" << c.font << " '" << c.text << "' key " << int(Asc(c.key))
      << (c.command ? " +Ctrl" : "");
}

// Test names within an instantiation must be unique. Cases that differ only in Ctrl or a held
// Return therefore get a suffix for each.
std::string CaseName(const testing::TestParamInfo<KeyCase>& info) {
  const KeyCase& c = info.param;
  using casenames::Piece;
  return Piece(c.effect) + "_" + Piece(c.font) + "_" + Piece(c.text) + "_Key" + Piece(c.key) +
         (c.command ? "_Ctrl" : "") + (c.returnDown ? "_ReturnDown" : "");
}

class KeyTable : public testing::TestWithParam<KeyCase> {};

// Ctrl and Return are set after the limit is worked out, so only the key itself feeds the row
// rule.
TEST_P(KeyTable, SwallowAndMessage) {
  const KeyCase& k = GetParam();
  KeyContext c = Context(k.effect, k.font, k.text, k.key);
  c.commandHeld = k.command;
  c.returnOrEnterDown = k.returnDown;
  const KeyDecision d = sign::DecideKey(c);
  EXPECT_EQ(d.swallow, k.swallow);
  EXPECT_EQ(d.message, k.message);
}

// Keys arrive as single characters: 8 Backspace, 9 Tab, 127 Delete, 28 to 31 the arrows left,
// right, up and down, and 13 Return.
const String BS = Chr(8), TAB = Chr(9), DEL = Chr(127), LEFT = Chr(28), RIGHT = Chr(29),
             UP = Chr(30), DOWN = Chr(31), RET = Chr(13);

// Hold in the Small font allows 7 characters, 6 once a wide key is involved, and 5 with five wide
// ones. For example, "MWM@" plus "*" makes the fifth wide character: it is accepted with Fifth
// shown. Any further key after "MWM@*" is swallowed with M5, even Tab or Ctrl+C. The lowercase "m"
// counts as wide too.
INSTANTIATE_TEST_SUITE_P(
    HoldSmall, KeyTable,
    testing::Values(
        // A wide key lowers the limit to 6, which six characters already reach.
        KeyCase{"Hold", "Small", "ABCDEF", "W", false, false, true, M6},
        KeyCase{"Hold", "Small", "ABCDEF", "G", false, false, false, Max(7)},
        // The seven-character message runs the digit into "characters".
        KeyCase{"Hold", "Small", "ABCDEFG", "H", false, false, true, M7},
        KeyCase{"Hold", "Small", "ABCDEFG", "W", false, false, true, M6},
        // The sixth character may not be a fifth wide one.
        KeyCase{"Hold", "Small", "MWM@A", "*", false, false, true, Sixth},
        KeyCase{"Hold", "Small", "MWM@A", "B", false, false, false, Max(6)},
        KeyCase{"Hold", "Small", "MWA@B", "*", false, false, false, WideReached},
        KeyCase{"Hold", "Small", "MWM@", "*", false, false, false, Fifth},
        KeyCase{"Hold", "Small", "MWM@", "m", false, false, false, Fifth},
        KeyCase{"Hold", "Small", "MWM@*", "A", false, false, true, M5},
        KeyCase{"Hold", "Small", "MWM@*", TAB, false, false, true, M5},
        KeyCase{"Hold", "Small", "MWM@*", "c", true, false, true, M5},
        KeyCase{"Hold", "Small", "AB", "M", false, false, false, M6},
        KeyCase{"Hold", "Small", "AB", "C", false, false, false, ""}),
    CaseName);

// One below the limit the key goes in, but the limit message is shown; at the limit it is
// swallowed. Below the limit, Return or Chr(3) with Return held is swallowed silently, as is Ctrl
// with a letter.
INSTANTIATE_TEST_SUITE_P(
    LimitsAndKeys, KeyTable,
    testing::Values(
        KeyCase{"Hold", "Big", "ABC", "D", false, false, false, Max(4)},
        KeyCase{"Hold", "Big", "ABCD", "E", false, false, true, Max(4)},
        KeyCase{"Scroll", "Small", k24, "Y", false, false, false, Max(25)},
        KeyCase{"Scroll", "Small", k24 + "Y", "Z", false, false, true, Max(25)},
        // At the limit only Backspace, Delete and the two side arrows act.
        KeyCase{"Hold", "Big", "ABCD", BS, false, false, false, ""},
        KeyCase{"Hold", "Big", "ABCD", DEL, false, false, false, ""},
        KeyCase{"Hold", "Big", "ABCD", LEFT, false, false, false, ""},
        KeyCase{"Hold", "Big", "ABCD", RIGHT, false, false, false, ""},
        KeyCase{"Hold", "Big", "ABCD", TAB, false, false, true, Max(4)},
        KeyCase{"Hold", "Big", "ABCD", RET, false, true, true, Max(4)},
        KeyCase{"Hold", "Big", "ABCD", "c", true, false, true, Max(4)},
        // Below the limit.
        KeyCase{"Scroll", "Small", "", "a", false, false, false, ""},
        KeyCase{"Scroll", "Small", "", " ", false, false, false, ""},
        KeyCase{"Scroll", "Small", "", "Z", false, false, false, ""},
        KeyCase{"Scroll", "Small", "AB", TAB, false, false, false, ""},
        KeyCase{"Scroll", "Small", "AB", BS, false, false, false, ""},
        KeyCase{"Scroll", "Small", "AB", RET, false, true, true, ""},
        KeyCase{"Scroll", "Small", "AB", Chr(3), false, true, true, ""},
        KeyCase{"Scroll", "Small", "AB", "q", true, false, true, ""},
        KeyCase{"Scroll", "Small", "AB", UP, false, false, true, NotSupported("↑")},
        KeyCase{"Scroll", "Small", "AB", DOWN, false, false, true, NotSupported("↓")},
        KeyCase{"Scroll", "Small", "AB", Chr(27), false, false, true, NotSupported("Esc")},
        KeyCase{"Scroll", "Small", "AB", Chr(5), false, false, true, NotSupported("Insert")},
        KeyCase{"Scroll", "Small", "AB", Chr(1), false, false, true, NotSupported("Home")},
        KeyCase{"Scroll", "Small", "AB", Chr(4), false, false, true, NotSupported("End")},
        KeyCase{"Scroll", "Small", "AB", Chr(11), false, false, true, NotSupported("PageUp")},
        KeyCase{"Scroll", "Small", "AB", Chr(12), false, false, true, NotSupported("PageDown")},
        // Outside the alphabet once letters are folded to capitals.
        KeyCase{"Scroll", "Small", "AB", "[", false, false, true, NotSupported("[")},
        KeyCase{"Scroll", "Small", "AB", "~", false, false, true, NotSupported("~")},
        KeyCase{"Scroll", "Small", "AB", "é", false, false, true, NotSupported("é")},
        // A key without a character comes by its name, which is no character of the alphabet.
        KeyCase{"Scroll", "Small", "AB", "F1", false, false, true, NotSupported("F1")},
        KeyCase{"Scroll", "Small", "AB", "Print", false, false, true, NotSupported("Print")},
        KeyCase{"Hold", "Small", "ABCDEF", "F12", false, false, true, NotSupported("F12")}),
    CaseName);

// A null clipboard stands for a clipboard with no text; otherwise its text is copied into the
// context.
KeyDecision Command(const KeyContext& base, const String& key, const String* clipboard) {
  KeyContext c = base;
  c.key = key;
  c.commandHeld = true;
  c.clipboardHasText = clipboard != nullptr;
  if (clipboard) c.clipboardText = *clipboard;
  return sign::DecideKey(c);
}

// Scroll/Small with an empty text leaves room for 25, so the first 25 characters are pasted and
// also written back to the clipboard.
TEST(CommandKeys, PasteIsCutToTheRoomLeftAndTheCutTextStaysOnTheClipboard) {
  const KeyDecision d = Command(Context("Scroll", "Small", "", "v"), "v", &k30);
  EXPECT_TRUE(d.swallow);
  EXPECT_EQ(d.action, KeyAction::Paste);
  EXPECT_EQ(d.pasteText, k30.substr(0, 25));
  EXPECT_EQ(d.clipboardText, k30.substr(0, 25));
  EXPECT_EQ(d.message, "");

  // The room counts the whole text, whatever a selection would replace.
  const KeyDecision part = Command(Context("Hold", "Big", "AB", "V"), "V", &k30);
  EXPECT_EQ(part.pasteText, "AB");
  EXPECT_EQ(part.clipboardText, "AB");

  const String umlauts = "ÄÖÜ!";
  // The room is counted in characters: three umlauts of two bytes each fill the room of 3, and "!"
  // is dropped.
  const KeyDecision chars = Command(Context("Hold", "Big", "A", "v"), "v", &umlauts);
  EXPECT_EQ(chars.pasteText, "ÄÖÜ");
}

TEST(CommandKeys, APasteThatFitsLeavesTheClipboardAlone) {
  const String three = "XYZ";
  const KeyDecision d = Command(Context("Scroll", "Big", k24.substr(0, 22), "v"), "v", &three);
  EXPECT_EQ(d.action, KeyAction::Paste);
  EXPECT_EQ(d.pasteText, "XYZ");
  // An unset clipboardText means the clipboard is left untouched.
  EXPECT_FALSE(d.clipboardText.has_value());
}

// The field leaves control characters out of a paste, so they take no room.
TEST(CommandKeys, ControlCharactersOfAPasteTakeNoRoom) {
  const String tabbed =
      "AB\tC\x01"
      "D\x7f"
      "E";
  // "AB\tC\x01D\x7fE" loses its control characters, leaving "ABCDE"; five characters exceed the
  // room of 4, so "ABCD" is pasted and written back. The second text also reduces to "ABCD",
  // exactly four, so the clipboard stays as it is.
  const KeyDecision fits = Command(Context("Hold", "Big", "", "v"), "v", &tabbed);
  EXPECT_EQ(fits.pasteText, "ABCD");
  EXPECT_EQ(fits.clipboardText, "ABCD");
  const String fourWithTabs =
      "\tA\tB\r\nC\x1b"
      "D";
  const KeyDecision four = Command(Context("Hold", "Big", "", "v"), "v", &fourWithTabs);
  EXPECT_EQ(four.pasteText, "ABCD");
  EXPECT_FALSE(four.clipboardText.has_value());
}

TEST(CommandKeys, WithoutALimitThePasteIsNotCut) {
  // An empty effect and font give no limit, so all 30 characters are pasted.
  const KeyDecision d = Command(Context("", "", "ABC", "v"), "v", &k30);
  EXPECT_EQ(d.action, KeyAction::Paste);
  EXPECT_EQ(d.pasteText, k30);
  EXPECT_FALSE(d.clipboardText.has_value());
}

// The refusal carries no message of its own; its text comes from PasteRefusedText with the line
// break passed in.
TEST(CommandKeys, PasteIsRefusedForHoldInTheSmallFont) {
  const KeyDecision d = Command(Context("Hold", "Small", "", "v"), "v", &k30);
  EXPECT_TRUE(d.swallow);
  EXPECT_EQ(d.action, KeyAction::RefusePaste);
  EXPECT_EQ(d.message, "");
  EXPECT_EQ(sign::PasteRefusedText("\n"),
            "'Command'+'v' is disabled in this mode! \n\nPlease type your message in textbox or "
            "change display effect or font size!");
}

TEST(CommandKeys, EachShortcutBelowTheLimit) {
  const KeyContext row = Context("Scroll", "Small", "AB", "");
  // Ctrl+V with nothing on the clipboard does nothing but is still swallowed. Letters are matched
  // without regard to case, so "C" copies like "c".
  EXPECT_EQ(Command(row, "v", nullptr).action, KeyAction::None);
  EXPECT_TRUE(Command(row, "v", nullptr).swallow);
  EXPECT_EQ(Command(row, "c", nullptr).action, KeyAction::Copy);
  EXPECT_EQ(Command(row, "C", nullptr).action, KeyAction::Copy);
  EXPECT_EQ(Command(row, "x", nullptr).action, KeyAction::Cut);
  EXPECT_TRUE(Command(row, "x", nullptr).swallow);
  // At the limit the limit message wins over the paste.
  const KeyDecision full = Command(Context("Hold", "Big", "ABCD", "v"), "v", &k30);
  EXPECT_EQ(full.action, KeyAction::None);
  EXPECT_EQ(full.message, Max(4));
}

}  // namespace
