// Real keys typed into the main window's row text fields.
#include "MainWindowFixture.h"

namespace {

const String kMax6 =
    "Contains wide character(s), M, W, @, *, &&.  Total string length reduced to 6 characters.  No "
    "more than 4 wide characters can be used.";
const String kMax5 =
    "Message contains 5 wide characters, M, W, @, *, &&. String length reduced to 5 characters.";

using RowKeys = MainWindowFixture;

TEST_F(RowKeys, TypingUpToTheLimitOfAHoldRowInTheBigFont) {
  SetRow(0, {.effect = kHold, .font = kBig});
  Type(0, "abc");
  EXPECT_EQ(ErrorLine(), "");
  Type(0, "d");
  EXPECT_EQ(Text(0), "ABCD");  // the mask shows capitals
  EXPECT_EQ(ErrorLine(), "Max length reached! Only 4 characters allowed!");
  EXPECT_EQ(w.Lbl_ErrMsg().TextColor(), 0xFF0000u);
  Type(0, "e");
  EXPECT_EQ(Text(0), "ABCD");
  EXPECT_EQ(ErrorLine(), "Max length reached! Only 4 characters allowed!");
  EXPECT_EQ(w.Txt_Msg(0).LimitText(), 4);
  Key(0, Qt::Key_Backspace);
  EXPECT_EQ(Text(0), "ABC");
  EXPECT_EQ(ErrorLine(), "");
}

TEST_F(RowKeys, TheSixthCharacterMayNotBeAFifthWideOne) {
  SetRow(0, {.effect = kHold, .font = kSmall});
  Type(0, "MWM@A");
  EXPECT_EQ(ErrorLine(), kMax6);
  Type(0, "*");
  EXPECT_EQ(Text(0), "MWM@A");
  EXPECT_EQ(ErrorLine(), "6th character cannot be a wide character, M, W, @, *, &&.");
  EXPECT_EQ(w.Lbl_ErrMsg().DisplayedText(),
            "6th character cannot be a wide character, M, W, @, *, &.");
  Type(0, "B");
  EXPECT_EQ(Text(0), "MWM@AB");
  EXPECT_EQ(ErrorLine(), "Max length reached! Only 6 characters allowed!");
}

TEST_F(RowKeys, FiveWideCharactersLeaveALimitOfFive) {
  SetRow(0, {.effect = kHold, .font = kSmall});
  Type(0, "MWM@*");
  EXPECT_EQ(Text(0), "MWM@*");
  EXPECT_EQ(ErrorLine(),
            "Message contains 5 wide characters, M, W, @, *, &&. String lenth reduce to 5!");
  Type(0, "A");
  EXPECT_EQ(Text(0), "MWM@*");
  EXPECT_EQ(ErrorLine(), kMax5);
  EXPECT_EQ(w.Txt_Msg(0).LimitText(), 5);
  Key(0, Qt::Key_Left);
  EXPECT_EQ(ErrorLine(), "");
}

TEST_F(RowKeys, SevenCharactersAndTheMessageWithoutItsBlank) {
  SetRow(0, {.effect = kHold, .font = kSmall});
  Type(0, "ABCDEF");
  Type(0, "W");
  EXPECT_EQ(Text(0), "ABCDEF");
  EXPECT_EQ(ErrorLine(), kMax6);
  Type(0, "G");
  EXPECT_EQ(ErrorLine(), "Max length reached! Only 7 characters allowed!");
  Type(0, "H");
  EXPECT_EQ(Text(0), "ABCDEFG");
  EXPECT_EQ(ErrorLine(),
            "Max length reached! Only 7characters allowed! 7th character cannot be a wide "
            "character, M, W, @, *, &&.");
}

TEST_F(RowKeys, ReturnIsSwallowedSilentlyAndTheUpArrowIsNamed) {
  Type(0, "AB");
  Key(0, Qt::Key_Return);
  Key(0, Qt::Key_Enter);
  EXPECT_EQ(Text(0), "AB");
  EXPECT_EQ(ErrorLine(), "");
  Key(0, Qt::Key_Up);
  EXPECT_EQ(ErrorLine(), "The key, '↑', is not supported!");
  EXPECT_EQ(w.Lbl_ErrMsg().TextColor(), 0xFF0000u);
  Key(0, Qt::Key_Home);
  EXPECT_EQ(ErrorLine(), "The key, 'Home', is not supported!");
  EXPECT_EQ(w.Txt_Msg(0).SelStart(), 2);  // Home did not move the caret
  Type(0, "[");
  EXPECT_EQ(Text(0), "AB");
}

// Text composed by an input method meets the same rules as typed keys.
TEST_F(RowKeys, ComposedTextIsTypedThroughTheKeyRules) {
  auto commit = [&](int row, const char* text) {
    QInputMethodEvent e;
    e.setCommitString(QString::fromUtf8(text));
    QApplication::sendEvent(Edit(row), &e);
  };
  commit(0, "a");
  EXPECT_EQ(Text(0), "A");
  EXPECT_EQ(w.Chk_Msg(0).State(), 1);
  commit(0, "é");
  EXPECT_EQ(Text(0), "A");
  EXPECT_EQ(ErrorLine(), "The key, 'é', is not supported!");
  SetRow(1, {.effect = kHold, .font = kBig});
  commit(1, "abcdef");
  EXPECT_EQ(Text(1), "ABCD");
  EXPECT_EQ(ErrorLine(), "Max length reached! Only 4 characters allowed!");
}

TEST_F(RowKeys, TheEnableBoxFollowsTheTextOnKeyRelease) {
  Type(2, "A");
  EXPECT_EQ(w.Chk_Msg(2).State(), 1);
  Key(2, Qt::Key_Backspace);
  EXPECT_EQ(w.Chk_Msg(2).State(), 0);
  // A refused key is released too.
  w.Txt_Msg(2).SetText("X");
  Key(2, Qt::Key_Escape);
  EXPECT_EQ(w.Chk_Msg(2).State(), 1);
}

// A fast typist lets a key go only after the next key is down, or after a click elsewhere: the
// release still belongs to the row that took the press, which is ticked for its text.
TEST_F(RowKeys, TheReleaseOfAKeyRunsTheKeyUpRuleOfTheRowThatTookItsPress) {
  QWidget* top = Edit(0)->window();
  const std::pair<const char*, std::function<void()>> moves[] = {
      {"Tab",
       [&] {
         QTest::keyPress(Edit(0), Qt::Key_Tab);
         QTest::keyRelease(top->focusWidget(), Qt::Key_Tab);
       }},
      {"a click on another row", [&] { QTest::mouseClick(Edit(2), Qt::LeftButton); }},
  };
  for (const auto& [name, moveOn] : moves) {
    SCOPED_TRACE(name);
    for (int i = 0; i < 3; ++i) SetRow(i, {.text = "", .state = 0});
    const std::vector<RowState> typed = RowsWith(0, "A", 1);
    Focus(0);
    QTest::keyPress(Edit(0), Qt::Key_A);
    moveOn();
    QWidget* focus = top->focusWidget();
    ASSERT_NE(focus, Edit(0));
    QTest::keyRelease(focus, Qt::Key_A);
    EXPECT_EQ(Rows(), typed);
  }
}

TEST_F(RowKeys, PasteIsCutToTheRoomAndLeavesTheCutTextOnTheClipboard) {
  SetClipboard("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
  Ctrl(0, Qt::Key_V);
  EXPECT_EQ(Text(0), "ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(ClipboardText(), "ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(w.Chk_Msg(0).State(), 1);
  // At the limit the limit message comes instead of the paste.
  Ctrl(0, Qt::Key_V);
  EXPECT_EQ(Text(0), "ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(ErrorLine(), "Max length reached! Only 25 characters allowed!");
}

TEST_F(RowKeys, PasteIntoAHoldRowInTheSmallFontIsRefusedByAMessageBox) {
  SetRow(0, {.effect = kHold, .font = kSmall});
  SetClipboard("HELLO");
  dialogs.requests.clear();
  Ctrl(0, Qt::Key_V);
  ASSERT_EQ(dialogs.requests.size(), 1u);
  const DialogRequest& asked = dialogs.requests[0];
  EXPECT_EQ(asked.text,
            "'Command'+'v' is disabled in this mode! \n\nPlease type your message in textbox or "
            "change display effect or font size!");
  EXPECT_EQ(asked.buttons, 16);
  EXPECT_EQ(asked.title, "Message");
  EXPECT_EQ(Text(0), "");
  EXPECT_EQ(ClipboardText(), "HELLO");
}

TEST_F(RowKeys, CopyAndCutTheSelection) {
  Type(0, "HELLO");
  Select(0, 1, 3);
  Ctrl(0, Qt::Key_C);
  EXPECT_EQ(ClipboardText(), "ELL");
  EXPECT_EQ(Text(0), "HELLO");
  SetClipboard("");
  Ctrl(0, Qt::Key_X);
  EXPECT_EQ(ClipboardText(), "ELL");
  EXPECT_EQ(Text(0), "HO");
  Ctrl(0, Qt::Key_Q);  // any other Command key: nothing
  EXPECT_EQ(Text(0), "HO");
  EXPECT_EQ(ErrorLine(), "");
}

TEST_F(RowKeys, AContextualClickIsSwallowed) {
  Type(0, "ABCDEF");
  ASSERT_EQ(w.Txt_Msg(0).SelStart(), 6);
  QTest::mouseClick(Edit(0), Qt::LeftButton, Qt::ControlModifier, QPoint(3, 10));
  EXPECT_EQ(w.Txt_Msg(0).SelStart(), 6);
  QTest::mouseClick(Edit(0), Qt::LeftButton, Qt::NoModifier, QPoint(3, 10));
  EXPECT_EQ(w.Txt_Msg(0).SelStart(), 0);
}

TEST_F(RowKeys, TabMovesToTheNextRowBelowTheLimitOnly) {
  QWidget* top = Edit(0)->window();
  Focus(3);
  Key(3, Qt::Key_Tab);
  EXPECT_EQ(top->focusWidget(), Edit(4));
  EXPECT_EQ(Text(3), "");
  SetRow(4, {.effect = kHold, .font = kBig});
  Type(4, "ABCD");
  Key(4, Qt::Key_Tab);
  EXPECT_EQ(top->focusWidget(), Edit(4));
  EXPECT_EQ(ErrorLine(), "Max length reached! Only 4 characters allowed!");
}

TEST_F(RowKeys, AKeyTakesDownTheFilePath) {
  w.Lbl_FileName().SetText("File Opened: /home/user/sign.qmx");
  Key(0, Qt::Key_Left);
  EXPECT_EQ(w.Lbl_FileName().Text(), "File Opened: ");
}

TEST_F(RowKeys, ATextSetInCodeIsKeptUntilTheNextKey) {
  SetRow(0, {.effect = kHold, .font = kSmall});
  w.Txt_Msg(0).SetText("ABCDEFGHIJ");
  EXPECT_EQ(Text(0), "ABCDEFGHIJ");
  Key(0, Qt::Key_Right);
  EXPECT_EQ(Text(0), "ABCDEFG");
}

// A keyboard edit leaves something to save even when the enable box does not change, and so
// does a key that cuts the row to its limit.
TEST_F(RowKeys, KeyboardEditsMarkTheMessageSetUnsaved) {
  struct Step {
    const char* what;
    std::function<void(RowKeys&)> keys;
    bool edits;
  };
  const Step steps[] = {
      {"type", [](RowKeys& t) { t.Type(0, "C"); }, true},
      {"backspace", [](RowKeys& t) { t.Key(0, Qt::Key_Backspace); }, true},
      {"delete",
       [](RowKeys& t) {
         t.w.Txt_Msg(0).SetSelStart(0);
         t.Key(0, Qt::Key_Delete);
       },
       true},
      {"delete at the end", [](RowKeys& t) { t.Key(0, Qt::Key_Delete); }, false},
      {"paste",
       [](RowKeys& t) {
         SetClipboard("Z");
         t.Ctrl(0, Qt::Key_V);
       },
       true},
      {"cut",
       [](RowKeys& t) {
         t.Select(0, 0, 1);
         t.Ctrl(0, Qt::Key_X);
       },
       true},
      {"arrow", [](RowKeys& t) { t.Key(0, Qt::Key_Left); }, false},
      {"a key that cuts a text set in code to the limit",
       [](RowKeys& t) {
         t.w.Txt_Msg(0).SetText(String(30, 'A'));
         t.Key(0, Qt::Key_Left);
       },
       true},
      {"copy", [](RowKeys& t) { t.Ctrl(0, Qt::Key_C); }, false},
      {"refused", [](RowKeys& t) { t.Key(0, Qt::Key_Escape); }, false},
  };
  for (const Step& s : steps) {
    w.Txt_Msg(0).SetText("AB");
    w.Chk_Msg(0).SetState(1);
    w.flag_saved = true;  // as after a save
    s.keys(*this);
    EXPECT_EQ(w.flag_saved, !s.edits) << s.what;
  }
}

// The Command key is Ctrl alone: a letter with Super held is typed when the rules let it pass.
TEST_F(RowKeys, SuperWithALetterIsTypedAsTheRulesDecide) {
  const String k24(24, 'A');
  w.Txt_Msg(0).SetText(k24);
  for (auto action : {QTest::Press, QTest::Release})
    QTest::sendKeyEvent(action, Edit(0), Qt::Key_B, QString("b"), Qt::MetaModifier);
  EXPECT_EQ(Text(0), k24 + "B");
  EXPECT_EQ(ErrorLine(), "Max length reached! Only 25 characters allowed!");
  // Ctrl with a letter that is no edit command does nothing.
  Ctrl(1, Qt::Key_B);
  EXPECT_EQ(Text(1), "");
  EXPECT_EQ(ErrorLine(), "");
}

TEST_F(RowKeys, PastedControlCharactersNeverEnterAndTakeNoRoom) {
  SetClipboard("sale\tnow\x01\x1b\x7f");
  Ctrl(0, Qt::Key_V);
  EXPECT_EQ(Text(0), "SALENOW");
  // Twenty-five characters between tabs fit an empty Scroll row whole.
  const String tabbed = "ABCDE\tFGHIJ\tKLMNO\tPQRST\tUVWXY\t";
  SetClipboard(tabbed);
  Ctrl(1, Qt::Key_V);
  EXPECT_EQ(Text(1), "ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(ClipboardText(), tabbed);
}

// Some layouts and input tools send a key whose code the toolkit does not know (0, or its
// "unknown" code) with the text it types, or commit text through the input method.  The text
// decides: each character of it meets the alphabet and the limit as a typed key does, and the
// limit counts characters even where a selection or the caret falls inside a character beyond
// U+FFFF (set in code).
TEST_F(RowKeys, TheTextOfAKeyDecidesWhateverItsCode) {
  auto U = [](const char* utf8) { return QString::fromUtf8(utf8); };
  auto KeyWithText = [&](int code, const QString& text) {
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent e(type, code, Qt::NoModifier, text);
      QApplication::sendEvent(Edit(0), &e);
    }
  };
  const String smile = "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units
  const struct {
    const char* name;
    int effect, font;
    String text;
    int selStart, selLength;  // in UTF-16 units, as the toolkit counts
    QString typed;
    String after, errorLine;
  } cases[] = {
      {"a letter", kScroll, kSmall, "", 0, 0, U("a"), "A", ""},
      {"a letter outside ASCII", kScroll, kSmall, "", 0, 0, U("\xC3\xBF"), "",
       "The key, '\xC3\xBF', is not supported!"},
      {"an emoji", kScroll, kSmall, "", 0, 0, U("\xF0\x9F\x98\x80"), "",
       "The key, '" + smile + "', is not supported!"},
      {"several characters at once", kHold, kBig, "", 0, 0, U("ab[cde"), "ABCD",
       "Max length reached! Only 4 characters allowed!"},
      {"a selection that splits a character", kHold, kBig, "AB" + smile, 3, 1, U("cde"), "ABCD",
       "Max length reached! Only 4 characters allowed!"},
      {"a selection of half a character", kHold, kBig, "AB" + smile, 2, 1, U("cde"), "ABCD",
       "Max length reached! Only 4 characters allowed!"},
      {"half a character alone", kScroll, kSmall, "", 0, 0, QString(QChar(0xD83D)), "",
       "The key, '\xEF\xBF\xBD', is not supported!"},
      {"the caret inside a character", kHold, kBig, "AB" + smile, 3, 0, U("cde"),
       "AB" + smile + "C", "Max length reached! Only 4 characters allowed!"},
  };
  const std::pair<const char*, std::function<void(const QString&)>> ways[] = {
      {"key code 0", [&](const QString& t) { KeyWithText(0, t); }},
      {"unknown key code", [&](const QString& t) { KeyWithText(Qt::Key_unknown, t); }},
      {"input method",
       [&](const QString& t) {
         QInputMethodEvent e;
         e.setCommitString(t);
         QApplication::sendEvent(Edit(0), &e);
       }},
  };
  for (const auto& [way, enter] : ways) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + way);
      SetRow(0, {.text = "", .effect = c.effect, .font = c.font, .state = 0});
      w.Txt_Msg(0).SetText(c.text);
      Select(0, c.selStart, c.selLength);
      enter(c.typed);
      EXPECT_EQ(Text(0), c.after);
      EXPECT_EQ(ErrorLine(), c.errorLine);
      EXPECT_EQ(w.Chk_Msg(0).State(), c.after.empty() ? 0 : 1);  // the release is the row's
    }
  }
}

}  // namespace
