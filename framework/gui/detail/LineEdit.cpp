// The keys, mouse presses, input-method text and drops of a text field's editor, each sent
// through the field's KeyDown and its mask and limit, or refused.
#include "gui/detail/LineEdit.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "gui/TextField.h"
#include "gui/Window.h"
#include "gui/detail/Convert.h"
#include "gui/detail/Dispatch.h"
#include "gui/detail/FieldKeys.h"
#include "gui/detail/KeyPresses.h"
#include "gui/detail/MenuBuilder.h"
#include "runtime/ControlCharacters.h"

namespace fw {

bool LineEdit::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride) {
    // Menu shortcuts are matched before the field sees the key.
    auto* ke = static_cast<QKeyEvent*>(e);
    QKeySequence keys(ke->keyCombination());
    if (auto* w = owner_->Window(); w && IsMenuShortcut(*w, keys)) return false;
  }
  if (e->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(e);
    // Tab and Backtab reach keyPressEvent so that KeyDown sees them first.
    if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) {
      keyPressEvent(ke);
      return true;
    }
  }
  return QLineEdit::event(e);
}

void LineEdit::keyPressEvent(QKeyEvent* e) {
  // A key held down since it was pressed elsewhere (in a dialog that its press closed) repeats
  // here without acting.
  if (!PressReceivedBy(this, *e)) return;
  const FieldEdit edit = EditOfKey(*e);
  // The text decides, not the key code: a key the toolkit cannot name may still type text, and
  // an input tool may type several characters with one key.
  if (edit == FieldEdit::Type) {
    TypeCharacters(S(e->text()), false);
    return;
  }
  const String key = KeyText(*e);
  bool swallow = false;
  if (owner_->KeyDown && !key.empty()) {
    if (!Dispatch([&] { swallow = owner_->KeyDown(*owner_, key); })) return;
  }
  if (swallow) return;
  if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
    if (owner_->AcceptTabs()) {
      owner_->EnterTab();
    } else {
      focusNextPrevChild(e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier));
    }
    return;
  }
  switch (edit) {
    case FieldEdit::Type:
      break;
    case FieldEdit::Paste:
      owner_->Paste();
      break;
    case FieldEdit::Copy:
      owner_->Copy();
      break;
    case FieldEdit::Cut:
      owner_->Cut();
      break;
    case FieldEdit::Backspace:
      if (!isReadOnly()) backspace();
      break;
    case FieldEdit::Delete:
      if (!isReadOnly()) del();
      break;
    case FieldEdit::DeleteToEnd:
      if (!isReadOnly()) {
        end(true);
        del();
      }
      break;
    case FieldEdit::DeleteLine:
      if (!isReadOnly()) {
        selectAll();
        del();
      }
      break;
    case FieldEdit::Toolkit: {
      // Without its text the event can move, select and delete, but never insert.
      QKeyEvent bare(e->type(), e->key(), e->modifiers(), e->nativeScanCode(),
                     e->nativeVirtualKey(), e->nativeModifiers(), QString(), e->isAutoRepeat(),
                     e->count());
      QLineEdit::keyPressEvent(&bare);
      e->setAccepted(bare.isAccepted());
      break;
    }
    case FieldEdit::Refuse:
      break;
    case FieldEdit::Ignore:
      e->ignore();
      break;
  }
}

void LineEdit::keyReleaseEvent(QKeyEvent* e) {
  QLineEdit::keyReleaseEvent(e);
  // Only the last release, and only of a key pressed here, which KeyUp names as KeyDown did.
  const QKeyEvent* press = PressReceivedBy(this, *e);
  if (e->isAutoRepeat() || !press) return;
  const String key = KeyText(*press);
  if (owner_->KeyUp && !key.empty()) Dispatch([&] { owner_->KeyUp(*owner_, key); });
}

bool LineEdit::TypeCharacters(const String& text, bool keyUp) {
  for (uint32_t c : CodePoints(text)) {
    const String key = Chr(c);
    // Control characters never enter, and a key of its own names them.
    if (IsControlCharacter(c)) continue;
    bool swallow = false;
    if (owner_->KeyDown && !Dispatch([&] { swallow = owner_->KeyDown(*owner_, key); }))
      return false;
    if (!swallow) owner_->EnterText(key);
    if (keyUp && owner_->KeyUp && !Dispatch([&] { owner_->KeyUp(*owner_, key); })) return false;
  }
  return true;
}

void LineEdit::mousePressEvent(QMouseEvent* e) {
  // Text enters only by typing, by the program's own paste or by code.
  if (e->button() == Qt::MiddleButton) return;
  QLineEdit::mousePressEvent(e);
}

void LineEdit::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::MiddleButton) return;
  QLineEdit::mouseReleaseEvent(e);
}

void LineEdit::contextMenuEvent(QContextMenuEvent* e) {
  // The toolkit's menu would offer Paste, which bypasses the program's rules.
  e->accept();
}

void LineEdit::inputMethodEvent(QInputMethodEvent* e) {
  // Text composed by an input method is typed one character at a time, through KeyDown and
  // KeyUp like a key, so that it meets the same rules; the composition itself is not shown.
  e->accept();
  if (isReadOnly()) return;
  TypeCharacters(S(e->commitString()), true);
}

void LineEdit::dragEnterEvent(QDragEnterEvent* e) { e->ignore(); }
void LineEdit::dropEvent(QDropEvent* e) { e->ignore(); }

}  // namespace fw
