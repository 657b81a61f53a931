// What the user enters into a row, or into the serial-number field, reaches the sign as the
// user sees it: pasted text through the mask and the limit, keys without a character through
// the key rules, and every editing key of the platform through the row's rules.
#include <QKeySequence>
#include <QMetaEnum>

#include "MainWindowFixture.h"

namespace {

using RowEntry = MainWindowFixture;

std::string Frame(const char* effectFont, const char* text, char checksum) {
  // STX "1M", one block for row 0 ("1 sec", "Fast"), EOT and the checksum.
  return std::string(
             "\x02"
             "1M\x01"
             "013\x05") +
         effectFont + text + std::string(1, '\0') + "\x04" + std::string(1, checksum);
}

TEST_F(RowEntry, PastedTextIsUpperCaseInTheRowAndInTheFrame) {
  const struct {
    int effect, font;
    const char* clipboard;
    const char* text;  // the row afterwards
    const char* clipboardAfter;
    std::string frame;
  } cases[] = {
      {kScroll, kSmall, "sale", "SALE", "sale", Frame("A1", "SALE", 0x25)},
      {kScroll, kBig, "Sale 2 day", "SALE 2 DAY", "Sale 2 day", Frame("A2", "SALE 2 DAY", 0x48)},
      {kHold, kBig, "buy two", "BUY ", "buy ", Frame("B2", "BUY ", 0x50)},
      {kScroll, kSmall, "abcdefghijklmnopqrstuvwxyz0123", "ABCDEFGHIJKLMNOPQRSTUVWXY",
       "abcdefghijklmnopqrstuvwxy", Frame("A1", "ABCDEFGHIJKLMNOPQRSTUVWXY", 0x7F)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clipboard);
    w.Txt_Msg(0).SetText("");
    SetRow(0, {.effect = c.effect, .font = c.font});
    SetClipboard(c.clipboard);
    Ctrl(0, Qt::Key_V);
    EXPECT_EQ(Text(0), c.text);
    EXPECT_EQ(ClipboardText(), c.clipboardAfter);
    EXPECT_EQ(w.Chk_Msg(0).State(), 1);
    EXPECT_EQ(w.build_protocol(), c.frame);
  }
}

TEST_F(RowEntry, PasteIntoAHoldRowInTheSmallFontStaysRefused) {
  SetRow(0, {.effect = kHold, .font = kSmall});
  SetClipboard("sale");
  Ctrl(0, Qt::Key_V);
  EXPECT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(Text(0), "");
}

// The serial-number field has no key rules of its own: its mask and limit do the work.
TEST_F(RowEntry, TheSerialNumberFieldTakesAPasteAsTenCapitals) {
  TextField& com = w.TextField_Com();
  const String paste = "ftabcdefghijklmnopqrstuvwxyzab";  // 30 characters
  SetClipboard(paste);
  for (QKeyCombination k : {Qt::ControlModifier | Qt::Key_V, Qt::ShiftModifier | Qt::Key_Insert}) {
    SCOPED_TRACE(QKeySequence(k).toString().toStdString());
    com.SetText("");
    QTest::keyClick(com.NativeWidget(), k.key(), k.keyboardModifiers());
    EXPECT_EQ(com.Text(), "FTABCDEFGH");
    EXPECT_EQ(ClipboardText(), paste);
  }
}

// The field starts with "Serial Nbr", exactly its limit of 10: the user replaces it by typing
// over it.
TEST_F(RowEntry, TypingOverTheSerialNumberFieldsStartingTextReplacesIt) {
  TextField& com = w.TextField_Com();
  ASSERT_EQ(com.Text(), "Serial Nbr");
  ASSERT_EQ(com.LimitText(), 10);
  com.SelectAll();
  QTest::keyClicks(com.NativeWidget(), "a1b2c3");
  EXPECT_EQ(com.Text(), "A1B2C3");
}

// A key without a character is handled like any unlisted key: the error line shows its name in
// place of an old message, and its release makes the enable box follow the text.
TEST_F(RowEntry, KeysWithoutACharacterReachTheKeyRules) {
  const struct {
    Qt::Key key;
    const char* name;
  } keys[] = {
      {Qt::Key_F1, "F1"},         {Qt::Key_F2, "F2"},
      {Qt::Key_F3, "F3"},         {Qt::Key_F4, "F4"},
      {Qt::Key_F5, "F5"},         {Qt::Key_F6, "F6"},
      {Qt::Key_F7, "F7"},         {Qt::Key_F8, "F8"},
      {Qt::Key_F9, "F9"},         {Qt::Key_F10, "F10"},
      {Qt::Key_F11, "F11"},       {Qt::Key_F12, "F12"},
      {Qt::Key_F18, "F18"},       {Qt::Key_Print, "Print"},
      {Qt::Key_Pause, "Pause"},   {Qt::Key_Menu, "Menu"},
      {Qt::Key_Home, "Home"},     {Qt::Key_End, "End"},
      {Qt::Key_PageUp, "PageUp"}, {Qt::Key_PageDown, "PageDown"},
      {Qt::Key_Insert, "Insert"}, {Qt::Key_Escape, "Esc"},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.name);
    SetRow(0, {.effect = kScroll, .font = kSmall});
    w.Txt_Msg(0).SetText("ab");  // set in code: the enable box has not followed yet
    w.Chk_Msg(0).SetState(0);
    w.Lbl_ErrMsg().SetText("Max length reached! Only 25 characters allowed!");
    Key(0, k.key);
    EXPECT_EQ(ErrorLine(), "The key, '" + String(k.name) + "', is not supported!");
    EXPECT_EQ(w.Chk_Msg(0).State(), 1);
    EXPECT_EQ(Text(0), "ab");
    // At the limit the limit message comes instead.
    SetRow(0, {.effect = kHold, .font = kBig});
    w.Txt_Msg(0).SetText("ABCD");
    Key(0, k.key);
    EXPECT_EQ(ErrorLine(), "Max length reached! Only 4 characters allowed!");
  }
}

// The platform's own editing keys in a row: only what the row's rules allow.
TEST_F(RowEntry, TheLineEditsOwnKeysFollowTheRowRules) {
  const struct {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* text;  // from "HELLO WORLD", caret after HELLO
    const char* error;
  } cases[] = {
      {"Shift+Delete deletes, no cut", Qt::Key_Delete, Qt::ShiftModifier, "HELLOWORLD", ""},
      {"Shift+Insert is the Insert key", Qt::Key_Insert, Qt::ShiftModifier, "HELLO WORLD",
       "The key, 'Insert', is not supported!"},
      {"Ctrl+Insert is another Command key", Qt::Key_Insert, Qt::ControlModifier, "HELLO WORLD",
       ""},
      {"Ctrl+Shift+Insert", Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier, "HELLO WORLD",
       ""},
      {"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier, "HELLO WORLD", ""},
      {"Alt+Backspace deletes back", Qt::Key_Backspace, Qt::AltModifier, "HELL WORLD", ""},
      {"Ctrl+K", Qt::Key_K, Qt::ControlModifier, "HELLO WORLD", ""},
      {"Ctrl+U", Qt::Key_U, Qt::ControlModifier, "HELLO WORLD", ""},
      {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, "HELLO WORLD", ""},
      {"F20 (Cut)", Qt::Key_F20, Qt::NoModifier, "HELLO WORLD",
       "The key, 'F20', is not supported!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    w.Txt_Msg(0).SetText("HELLO WORLD");
    w.Txt_Msg(0).SetSelStart(5);
    SetClipboard("lower");
    Key(0, c.key, c.mods);
    EXPECT_EQ(Text(0), c.text);
    EXPECT_EQ(ErrorLine(), c.error);
    EXPECT_EQ(ClipboardText(), "lower");
  }
}

// Whatever binding of the platform the user presses, below the limit or at it, the row holds
// capitals within its limit, and only the Command copy, cut and paste keys touch the clipboard.
TEST_F(RowEntry, NoBindingBringsInTextOrWritesTheClipboardPastTheRules) {
  const QMetaEnum keys = QMetaEnum::fromType<QKeySequence::StandardKey>();
  const QKeyCombination copyCutPaste[] = {Qt::ControlModifier | Qt::Key_C,
                                          Qt::ControlModifier | Qt::Key_X,
                                          Qt::ControlModifier | Qt::Key_V};
  for (const char* start : {"HELLO WORLD", "ABCDEFGHIJKLMNOPQRSTUVWXY"}) {
    for (int i = 0; i < keys.keyCount(); ++i) {
      for (const QKeySequence& s :
           QKeySequence::keyBindings(QKeySequence::StandardKey(keys.value(i)))) {
        const QKeyCombination k = s[0];
        SCOPED_TRACE(std::string(start) + " " + keys.key(i) + " " + s.toString().toStdString());
        w.Txt_Msg(0).SetText(start);
        Select(0, 5, 3);
        SetClipboard("lower case");
        Key(0, k.key(), k.keyboardModifiers());
        EXPECT_EQ(Text(0), Uppercase(Text(0)));
        EXPECT_LE(Len(Text(0)), 25);
        const bool command = std::find(std::begin(copyCutPaste), std::end(copyCutPaste), k) !=
                             std::end(copyCutPaste);
        if (!command || Len(start) == 25) {
          EXPECT_EQ(ClipboardText(), "lower case");
        }
      }
    }
  }
}

}  // namespace
