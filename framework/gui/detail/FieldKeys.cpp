#include "gui/detail/FieldKeys.h"

#include <QKeySequence>

#include "gui/detail/CommandKey.h"
#include "gui/detail/Convert.h"
#include "runtime/ControlCharacters.h"
#include "runtime/KeyCodes.h"

namespace fw {

namespace {

bool IsModifierOrLock(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
      return true;
    default:
      return false;
  }
}

String ControlKey(int key) {
  switch (key) {
    case Qt::Key_Backspace:
      return Chr(KeyCode::kBackspace);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return Chr(KeyCode::kTab);
    case Qt::Key_Return:
      return Chr(KeyCode::kReturn);
    case Qt::Key_Enter:
      return Chr(KeyCode::kEnter);
    case Qt::Key_Escape:
      return Chr(KeyCode::kEscape);
    case Qt::Key_Left:
      return Chr(KeyCode::kLeft);
    case Qt::Key_Right:
      return Chr(KeyCode::kRight);
    case Qt::Key_Up:
      return Chr(KeyCode::kUp);
    case Qt::Key_Down:
      return Chr(KeyCode::kDown);
    case Qt::Key_Delete:
      return Chr(KeyCode::kDelete);
    case Qt::Key_Home:
      return Chr(KeyCode::kHome);
    case Qt::Key_End:
      return Chr(KeyCode::kEnd);
    case Qt::Key_PageUp:
      return Chr(KeyCode::kPageUp);
    case Qt::Key_PageDown:
      return Chr(KeyCode::kPageDown);
    case Qt::Key_Insert:
    case Qt::Key_Help:
      return Chr(KeyCode::kInsert);
    default:
      return {};
  }
}

bool IsTypedText(const QKeyEvent& e) {
  const QString t = e.text();
  return !t.isEmpty() && !IsControlCharacter(t.at(0).unicode()) && !CommandHeld(e.modifiers());
}

// The bindings that only move the caret, select, or delete without copying.
bool MovesSelectsOrDeletes(const QKeyEvent& e) {
  using K = QKeySequence;
  static const K::StandardKey kKeys[] = {
      K::SelectAll,
      K::Deselect,
      K::Delete,
      K::DeleteStartOfWord,
      K::DeleteEndOfWord,
      K::MoveToNextChar,
      K::MoveToPreviousChar,
      K::MoveToNextWord,
      K::MoveToPreviousWord,
      K::MoveToNextLine,
      K::MoveToPreviousLine,
      K::MoveToNextPage,
      K::MoveToPreviousPage,
      K::MoveToStartOfLine,
      K::MoveToEndOfLine,
      K::MoveToStartOfBlock,
      K::MoveToEndOfBlock,
      K::MoveToStartOfDocument,
      K::MoveToEndOfDocument,
      K::SelectNextChar,
      K::SelectPreviousChar,
      K::SelectNextWord,
      K::SelectPreviousWord,
      K::SelectNextLine,
      K::SelectPreviousLine,
      K::SelectNextPage,
      K::SelectPreviousPage,
      K::SelectStartOfLine,
      K::SelectEndOfLine,
      K::SelectStartOfBlock,
      K::SelectEndOfBlock,
      K::SelectStartOfDocument,
      K::SelectEndOfDocument,
  };
  for (K::StandardKey k : kKeys)
    if (e.matches(k)) return true;
  return false;
}

}  // namespace

String KeyText(const QKeyEvent& e) {
  if (IsModifierOrLock(e.key())) return {};
  if (String k = ControlKey(e.key()); !k.empty()) return k;
  // With the command key held the toolkit gives a control character; the program wants the
  // letter.
  if (CommandHeld(e.modifiers()) && e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z)
    return Chr(uint32_t('a' + (e.key() - Qt::Key_A)));
  if (!e.text().isEmpty()) return S(e.text());
  // A key the toolkit cannot name and that gives no text (a dead key, a level shift) is no key
  // of its own, like a modifier.
  if (e.key() == 0 || e.key() == Qt::Key_unknown) return {};
  return S(QKeySequence(e.key()).toString(QKeySequence::PortableText));
}

FieldEdit EditOfKey(const QKeyEvent& e) {
  if (IsTypedText(e)) return FieldEdit::Type;
  // Backspace and Delete reach the program as themselves, whatever is held with them, and do
  // what it let pass: the platform's bindings of Shift+Delete (cut) and Alt+Backspace (undo on
  // some platforms) would do more.  Only the word deletes are kept.
  if (e.key() == Qt::Key_Backspace)
    return e.matches(QKeySequence::DeleteStartOfWord) ? FieldEdit::Toolkit : FieldEdit::Backspace;
  if (e.key() == Qt::Key_Delete)
    return e.matches(QKeySequence::DeleteEndOfWord) ? FieldEdit::Toolkit : FieldEdit::Delete;
  if (e.matches(QKeySequence::Paste)) {
    // Ctrl+Shift+Insert pastes the X11 selection, the keyboard's middle click.
    const bool selection =
        e.key() == Qt::Key_Insert && e.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    return selection ? FieldEdit::Refuse : FieldEdit::Paste;
  }
  if (e.matches(QKeySequence::Cut)) return FieldEdit::Cut;
  if (e.matches(QKeySequence::Copy)) return FieldEdit::Copy;
  // Undo could bring back text that the row's rules have since cut, or skip its key rules.
  if (e.matches(QKeySequence::Undo) || e.matches(QKeySequence::Redo)) return FieldEdit::Refuse;
  if (e.matches(QKeySequence::DeleteEndOfLine)) return FieldEdit::DeleteToEnd;
  if (e.matches(QKeySequence::DeleteCompleteLine)) return FieldEdit::DeleteLine;
  if (MovesSelectsOrDeletes(e)) return FieldEdit::Toolkit;
  switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      return FieldEdit::Toolkit;
    default:
      return FieldEdit::Ignore;
  }
}

}  // namespace fw
