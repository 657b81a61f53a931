// What a text field does with every key binding of the platform's line edit, and with keys
// that give no character: text enters only through the mask and the limit, and only the copy
// and cut keys write the clipboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QMetaEnum>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "gui/Dialogs.h"
#include "gui/Keyboard.h"
#include "gui/PushButton.h"
#include "gui/TextField.h"
#include "gui/Window.h"
#include "runtime/KeyCodes.h"

namespace {

class Plain : public Window {
 public:
  Plain() : Window("Plain.Plain") {}
};

class FieldKeys : public testing::Test {
 public:
  Plain& w = Window::Construct(std::make_unique<Plain>());
  TextField& f = *w._AddControl(std::make_unique<TextField>(), "T");

  // The serial-number field's settings; the text is set in code, lower case.
  void Reset(const char* text = "abc def", int caret = 3) {
    f.SetMask(">");
    f.SetLimitText(10);
    f.SetText(text);
    f.SetSelStart(caret);
    SetClipboard("xyzw");
  }
  void Press(const QKeyCombination& k) {
    QTest::keyClick(f.NativeWidget(), k.key(), k.keyboardModifiers());
  }
  static void SetClipboard(const char* s) { QApplication::clipboard()->setText(s); }
  static String Clipboard() { return QApplication::clipboard()->text().toStdString(); }
};

std::vector<QKeyCombination> Bindings(QKeySequence::StandardKey k) {
  std::vector<QKeyCombination> out;
  for (const QKeySequence& s : QKeySequence::keyBindings(k))
    if (s.count() == 1) out.push_back(s[0]);
  return out;
}

String Name(const QKeyCombination& k) { return QKeySequence(k).toString().toStdString(); }

// Every binding of the editing keys, from the text "abc def" set in code with the caret after
// "abc" (a selection of "abc" where the case says so), a limit of 10 and the clipboard "xyzw".
TEST_F(FieldKeys, EveryEditingBindingFollowsTheMaskTheLimitAndTheCopyRules) {
  using K = QKeySequence;
  struct Case {
    K::StandardKey key;
    bool selectAbc;
    const char* text;
    const char* clipboard;
  };
  const Case cases[] = {
      {K::Paste, false, "abcXYZ def", "xyzw"},  // upper case, cut to the room left
      {K::Paste, true, "XYZW def", "xyzw"},     // the selection it replaces makes room
      {K::Copy, true, "abc def", "abc"},
      {K::Cut, true, " def", "abc"},
      {K::Delete, false, "abcdef", "xyzw"},
      {K::DeleteStartOfWord, false, " def", "xyzw"},
      {K::DeleteEndOfWord, false, "abcdef", "xyzw"},
      {K::DeleteEndOfLine, false, "abc", "xyzw"},  // deleted, not copied
      {K::DeleteCompleteLine, false, "", "xyzw"},
      {K::Undo, false, "abc def", "xyzw"},
      {K::Redo, false, "abc def", "xyzw"},
  };
  for (const Case& c : cases) {
    for (const QKeyCombination& k : Bindings(c.key)) {
      SCOPED_TRACE(Name(k));
      Reset();
      if (c.selectAbc) f.SetSelLength(-3);
      Press(k);
      String text = c.text, clipboard = c.clipboard;
      // Shift+Delete is Delete to the program: it deletes and leaves the clipboard alone.
      if (k.key() == Qt::Key_Delete && c.key == K::Cut) clipboard = "xyzw";
      // Backspace is Backspace whatever is held (Alt+Backspace is undo on some platforms).
      if (k.key() == Qt::Key_Backspace && c.key != K::DeleteStartOfWord) text = "ab def";
      // Ctrl+Shift+Insert would paste the X11 selection: refused like the middle button.
      if (k.key() == Qt::Key_Insert &&
          k.keyboardModifiers() == (Qt::ControlModifier | Qt::ShiftModifier))
        text = "abc def";
      EXPECT_EQ(f.Text(), text);
      EXPECT_EQ(Clipboard(), clipboard);
    }
  }
}

// Undo may not bring back what the user typed past what is there now, nor text set in code.
TEST_F(FieldKeys, UndoAndRedoDoNothing) {
  Reset("", 0);
  QTest::keyClicks(f.NativeWidget(), "ab");
  QTest::keyClick(f.NativeWidget(), Qt::Key_Backspace);
  for (auto key : {QKeySequence::Undo, QKeySequence::Redo})
    for (const QKeyCombination& k : Bindings(key)) {
      if (k.key() == Qt::Key_Backspace) continue;  // Backspace deletes
      SCOPED_TRACE(Name(k));
      Press(k);
      EXPECT_EQ(f.Text(), "A");
    }
}

// Any binding not named above (caret moves, selection, and keys the line edit has no use
// for) changes neither the text nor the clipboard.
TEST_F(FieldKeys, NoOtherBindingChangesTheTextOrTheClipboard) {
  using K = QKeySequence;
  std::set<int> editBindings;
  for (auto key : {K::Paste, K::Copy, K::Cut, K::Delete, K::DeleteStartOfWord, K::DeleteEndOfWord,
                   K::DeleteEndOfLine, K::DeleteCompleteLine, K::Undo, K::Redo})
    for (const QKeyCombination& k : Bindings(key)) editBindings.insert(k.toCombined());
  const QMetaEnum keys = QMetaEnum::fromType<K::StandardKey>();
  for (int i = 0; i < keys.keyCount(); ++i) {
    for (const QKeyCombination& k : Bindings(K::StandardKey(keys.value(i)))) {
      // Backspace is bound to "Back" too: it deletes.  Ctrl+U is Underline and a line delete.
      if (k.key() == Qt::Key_Backspace || editBindings.count(k.toCombined())) continue;
      SCOPED_TRACE(keys.key(i) + std::string(" ") + Name(k));
      Reset();
      Press(k);
      EXPECT_EQ(f.Text(), "abc def");
      EXPECT_EQ(Clipboard(), "xyzw");
    }
  }
}

TEST_F(FieldKeys, TypingOverASelectionInAFullFieldReplacesIt) {
  Reset("Serial Nbr", 0);
  ASSERT_EQ(Len(f.Text()), f.LimitText());
  QTest::keyClicks(f.NativeWidget(), "x");
  EXPECT_EQ(f.Text(), "Serial Nbr");
  f.SelectAll();
  QTest::keyClicks(f.NativeWidget(), "ft232rl");
  EXPECT_EQ(f.Text(), "FT232RL");
  f.SetSelStart(0);
  f.SetSelLength(2);
  QTest::keyClicks(f.NativeWidget(), "abcd");  // two replace the selection, then the field is full
  EXPECT_EQ(f.Text(), "ABCD232RL");
}

// A key that gives no character reaches both handlers under its name; a modifier or lock key
// pressed alone is no key of its own.
TEST_F(FieldKeys, KeysWithoutACharacterReachTheHandlersByName) {
  std::vector<String> down, up;
  f.KeyDown = [&](TextField&, const String& k) {
    down.push_back(k);
    return true;
  };
  f.KeyUp = [&](TextField&, const String& k) { up.push_back(k); };
  const std::map<Qt::Key, String> named = {
      {Qt::Key_F1, "F1"},       {Qt::Key_F12, "F12"},     {Qt::Key_F18, "F18"},
      {Qt::Key_Print, "Print"}, {Qt::Key_Pause, "Pause"}, {Qt::Key_Menu, "Menu"},
      {Qt::Key_Home, "\x01"},   {Qt::Key_Insert, "\x05"},
  };
  for (const auto& [key, name] : named) {
    down.clear();
    up.clear();
    QTest::keyClick(f.NativeWidget(), key);
    EXPECT_EQ(down, std::vector<String>{name});
    EXPECT_EQ(up, std::vector<String>{name});
  }
  down.clear();
  up.clear();
  for (Qt::Key key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta, Qt::Key_CapsLock})
    QTest::keyClick(f.NativeWidget(), key);
  EXPECT_TRUE(down.empty());
  EXPECT_TRUE(up.empty());
}

TEST_F(FieldKeys, TextSetInCodeIsNeverCutOrChanged) {
  Reset();
  const String longText(40000, 'q');
  f.SetText(longText);
  EXPECT_EQ(f.Text(), longText);
  f.SetSelStart(40000);
  f.SetSelText("more");
  EXPECT_EQ(Len(f.Text()), 40004);
  // Beyond the limit the user adds nothing, but may still delete.
  QTest::keyClicks(f.NativeWidget(), "z");
  QTest::keyClick(f.NativeWidget(), Qt::Key_Backspace);
  EXPECT_EQ(f.Text(), longText + "mor");
}

// X servers send Delete and Shift+Delete with the text U+007F; Qt Test's events carry none.
void PressWithText(QWidget* edit, Qt::Key key, Qt::KeyboardModifiers mods, const QString& text) {
  QTest::sendKeyEvent(QTest::Press, edit, key, text, mods);
  QTest::sendKeyEvent(QTest::Release, edit, key, text, mods);
}

TEST_F(FieldKeys, DeleteCarryingTheDelCharacterDeletesOneAndNeverInsertsIt) {
  for (Qt::KeyboardModifiers mods :
       {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
    SCOPED_TRACE(int(mods));
    Reset();
    PressWithText(f.NativeWidget(), Qt::Key_Delete, mods, QString(QChar(0x7F)));
    EXPECT_EQ(f.Text(), "abcdef");
    EXPECT_EQ(Clipboard(), "xyzw");
  }
}

// Cut copies the selection and leaves the text of a read-only field as it is, whichever binding
// asks for it; Shift+Delete is a Delete, which a read-only field refuses too.
TEST_F(FieldKeys, EveryCutBindingInAReadOnlyFieldLeavesItsText) {
  f.SetReadOnly(true);
  for (const QKeyCombination& k : Bindings(QKeySequence::Cut)) {
    for (const QString& text : {QString(), QString(QChar(0x7F))}) {
      SCOPED_TRACE(Name(k) + (text.isEmpty() ? "" : " with U+007F"));
      Reset();
      f.SetSelLength(-3);
      PressWithText(f.NativeWidget(), k.key(), k.keyboardModifiers(), text);
      EXPECT_EQ(f.Text(), "abc def");
    }
  }
}

// Neither a paste, by any binding or the program's own, nor an input method brings a control
// character into the text; the characters around it enter.
TEST_F(FieldKeys, ControlCharactersNeverEnter) {
  const char* kClipboard =
      "a\tb\x01"
      "c\x02"
      "d\x1b"
      "e\x7f"
      "f\ng";
  std::vector<std::pair<std::string, std::function<void()>>> ways = {
      {"Paste", [&] { f.Paste(); }}, {"composed", [&] {
                                        QInputMethodEvent e;
                                        e.setCommitString(QString::fromUtf8(kClipboard));
                                        QApplication::sendEvent(f.NativeWidget(), &e);
                                      }}};
  for (const QKeyCombination& k : Bindings(QKeySequence::Paste))
    if (!(k.key() == Qt::Key_Insert &&
          k.keyboardModifiers() == (Qt::ControlModifier | Qt::ShiftModifier)))
      ways.push_back({Name(k), [this, k] { Press(k); }});
  for (auto& [name, enter] : ways) {
    SCOPED_TRACE(name);
    Reset("", 0);
    SetClipboard(kClipboard);
    enter();
    EXPECT_EQ(f.Text(), "ABCDEFG");
  }
}

// A key acts only on the field that received its press.  Its release, wherever the press went
// (another control, a dialog that the press closed or opened, a field gone since), raises no
// KeyUp here, and its auto-repeats, once it comes here held down, neither type nor reach KeyDown.
// The release of a key pressed here raises KeyUp here wherever the focus has gone, naming the
// key as KeyDown did.
TEST_F(FieldKeys, OnlyAKeyWhosePressTheFieldReceivedActsOnIt) {
  TextField& other = *w._AddControl(std::make_unique<TextField>(), "Other");
  QWidget* top = w.NativeContentArea()->window();
  QApplication::setActiveWindow(top);
  ASSERT_TRUE(QTest::qWaitForWindowActive(top));
  std::vector<String> down, up;
  f.KeyUp = [&](TextField&, const String& k) { up.push_back(k); };
  QWidget* field = f.NativeWidget();
  auto send = [](QEvent::Type type, QWidget* to, Qt::Key k, bool repeat, quint64 time) {
    const QString text = k == Qt::Key_B ? "b" : k == Qt::Key_Space ? " " : "";
    QKeyEvent e(type, k, Qt::NoModifier, text, repeat);
    e.setTimestamp(time);
    QApplication::sendEvent(to, &e);
  };
  auto press = [&](QWidget* to, Qt::Key k, bool repeat = false, quint64 time = 0) {
    send(QEvent::KeyPress, to, k, repeat, time);
  };
  auto release = [&](QWidget* to, Qt::Key k, bool repeat = false, quint64 time = 0) {
    send(QEvent::KeyRelease, to, k, repeat, time);
  };
  // One physical key, as the platform names it by its scan code, whatever the modifiers make of
  // it.
  auto sendPhysicalKey = [](QEvent::Type type, QWidget* to, Qt::Key k, const QString& text,
                            Qt::KeyboardModifiers mods) {
    QKeyEvent e(type, k, mods, 10, 0, 0, text);
    QApplication::sendEvent(to, &e);
  };
  // A message box closed by a key pressed in it: Return and Esc close it as they go down, Space
  // on its button as it comes up.
  auto closedByItsKey = [&](Qt::Key k) {
    QTimer::singleShot(0, [&, k] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr);
      QWidget* to = box;
      if (k == Qt::Key_Space) to = box->findChild<QPushButton*>();
      ASSERT_NE(to, nullptr);
      press(to, k);
      if (k == Qt::Key_Space) release(to, k);
    });
    MsgBox("Load file failed! Invalid or corrupted file!");
  };
  auto heldDown = [&](QWidget* pressedIn) {
    press(pressedIn, Qt::Key_B);
    f.SetFocus();
    for (int i = 0; i < 2; ++i) {
      release(field, Qt::Key_B, true);
      press(field, Qt::Key_B, true);
    }
    release(field, Qt::Key_B);
  };
  // An X server repeats a key as a release and a press at one instant; on a busy machine the
  // toolkit hands them on unmarked.
  auto heldDownUnmarked = [&](QWidget* pressedIn) {
    press(pressedIn, Qt::Key_B, false, 1000);
    f.SetFocus();
    for (quint64 time : {1500, 1540}) {
      release(field, Qt::Key_B, false, time);
      press(field, Qt::Key_B, false, time);
    }
    release(field, Qt::Key_B, false, 1600);
  };
  bool keyDownOpensABox = false;

  const struct {
    const char* name;
    std::function<void()> keys;
    std::vector<String> down, up;
    const char* text;
  } cases[] = {
      {"pressed and released here",
       [&] {
         press(field, Qt::Key_B);
         release(field, Qt::Key_B);
       },
       {"b"},
       {"b"},
       "B"},
      {"pressed in another field",
       [&] {
         press(other.NativeWidget(), Qt::Key_Return);
         f.SetFocus();
         release(field, Qt::Key_Return);
       },
       {},
       {},
       ""},
      {"pressed in a message box that it closed",
       [&] {
         for (Qt::Key k : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space}) {
           closedByItsKey(k);
           f.SetFocus();
           release(field, k);
         }
       },
       {},
       {},
       ""},
      {"pressed here, then again in the message box that its press opened",
       [&] {
         keyDownOpensABox = true;
         press(field, Qt::Key_Return);
         keyDownOpensABox = false;
         f.SetFocus();
         release(field, Qt::Key_Return);
       },
       {"\r"},
       {},
       ""},
      {"pressed here, released with the focus in another field",
       [&] {
         press(field, Qt::Key_B);
         other.SetFocus();
         release(other.NativeWidget(), Qt::Key_B);
       },
       {"b"},
       {"b"},
       "B"},
      {"pressed here as \"1\", released in another field as \"!\" once Shift went down",
       [&] {
         sendPhysicalKey(QEvent::KeyPress, field, Qt::Key_1, "1", Qt::NoModifier);
         other.SetFocus();
         sendPhysicalKey(QEvent::KeyRelease, other.NativeWidget(), Qt::Key_Exclam, "!",
                         Qt::ShiftModifier);
       },
       {"1"},
       {"1"},
       "1"},
      {"pressed in a field that has gone since",
       [&] {
         auto gone = std::make_unique<TextField>();
         press(gone->NativeWidget(), Qt::Key_B);
         gone.reset();
         release(field, Qt::Key_B);
       },
       {},
       {},
       ""},
      {"held down since it was pressed elsewhere",
       [&] { heldDown(other.NativeWidget()); },
       {},
       {},
       ""},
      {"held down here", [&] { heldDown(field); }, {"b", "b", "b"}, {"b"}, "BBB"},
      {"held down since it was pressed elsewhere, its repeats unmarked",
       [&] { heldDownUnmarked(other.NativeWidget()); },
       {},
       {},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset("", 0);
    f.SetFocus();
    down.clear();
    up.clear();
    f.KeyDown = [&](TextField&, const String& k) {
      down.push_back(k);
      if (keyDownOpensABox) closedByItsKey(Qt::Key_Return);
      return keyDownOpensABox;
    };
    c.keys();
    EXPECT_EQ(down, c.down);
    EXPECT_EQ(up, c.up);
    EXPECT_EQ(f.Text(), c.text);
  }
}

// Keys let go while another program has the keyboard are never seen: once the application
// loses it, no key counts as held, and the repeats and release of a key still down when it
// comes back act on nothing.
TEST_F(FieldKeys, NoKeyCountsAsHeldOnceTheApplicationLosesTheKeyboard) {
  std::vector<String> down, up;
  f.KeyDown = [&](TextField&, const String& k) {
    down.push_back(k);
    return false;
  };
  f.KeyUp = [&](TextField&, const String& k) { up.push_back(k); };
  auto send = [&](QEvent::Type type, bool repeat) {
    QKeyEvent e(type, Qt::Key_Return, Qt::NoModifier, "\r", repeat);
    QApplication::sendEvent(f.NativeWidget(), &e);
  };
  send(QEvent::KeyPress, false);
  EXPECT_TRUE(Keyboard::AsyncKeyDown(KeyCode::kReturnVirtualKey));
  QEvent deactivate(QEvent::ApplicationDeactivate);
  QApplication::sendEvent(qApp, &deactivate);
  EXPECT_FALSE(Keyboard::AsyncKeyDown(KeyCode::kReturnVirtualKey));
  send(QEvent::KeyPress, true);
  send(QEvent::KeyRelease, false);
  EXPECT_EQ(down, std::vector<String>{"\r"});
  EXPECT_EQ(up, std::vector<String>{});
}

// A read-only field takes the focus by a click only: when the focused button is disabled, the
// focus moves on past it rather than into it with its text selected.
TEST_F(FieldKeys, AReadOnlyFieldNeverTakesTheFocusByFallback) {
  auto* first = w._AddControl(std::make_unique<PushButton>(), "First");
  auto* result = w._AddControl(std::make_unique<TextField>(), "Result");
  result->SetReadOnly(true);
  result->SetText("Download to Remote Control Successful!");
  auto* last = w._AddControl(std::make_unique<PushButton>(), "Last");
  ASSERT_EQ(first->NativeWidget()->nextInFocusChain(), result->NativeWidget());
  QWidget* top = w.NativeContentArea()->window();
  QApplication::setActiveWindow(top);
  ASSERT_TRUE(QTest::qWaitForWindowActive(top));
  first->NativeWidget()->setFocus(Qt::OtherFocusReason);
  ASSERT_TRUE(first->NativeWidget()->hasFocus());
  first->SetEnabled(false);
  EXPECT_FALSE(result->HasFocus());
  EXPECT_EQ(result->SelText(), "");
  EXPECT_TRUE(last->NativeWidget()->hasFocus());
  // A click still lets the user select and copy from it.
  QTest::mouseClick(result->NativeWidget(), Qt::LeftButton);
  EXPECT_TRUE(result->HasFocus());
}

}  // namespace
