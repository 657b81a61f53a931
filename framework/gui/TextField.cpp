#include "gui/TextField.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "gui/Window.h"
#include "gui/detail/Convert.h"
#include "gui/detail/Dispatch.h"
#include "gui/detail/LineEdit.h"
#include "gui/detail/MenuBuilder.h"

namespace fw {

String KeyText(const QKeyEvent& e) {
  switch (e.key()) {
    case Qt::Key_Backspace:
      return Chr(8);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return Chr(9);
    case Qt::Key_Return:
      return Chr(13);
    case Qt::Key_Enter:
      return Chr(3);
    case Qt::Key_Escape:
      return Chr(27);
    case Qt::Key_Left:
      return Chr(28);
    case Qt::Key_Right:
      return Chr(29);
    case Qt::Key_Up:
      return Chr(30);
    case Qt::Key_Down:
      return Chr(31);
    case Qt::Key_Delete:
      return Chr(127);
    case Qt::Key_Home:
      return Chr(1);
    case Qt::Key_End:
      return Chr(4);
    case Qt::Key_PageUp:
      return Chr(11);
    case Qt::Key_PageDown:
      return Chr(12);
    case Qt::Key_Insert:
    case Qt::Key_Help:
      return Chr(5);
    default:
      break;
  }
  QString t = e.text();
  // With Ctrl held the toolkit gives a control character; the program wants the letter.
  if ((e.modifiers() & Qt::ControlModifier) && e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z)
    return Chr(uint32_t('a' + (e.key() - Qt::Key_A)));
  if (t.isEmpty()) return {};
  return S(t);
}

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
  String key = KeyText(*e);
  bool swallow = false;
  if (owner_->KeyDown && !key.empty()) {
    if (!Dispatch([&] { swallow = owner_->KeyDown(*owner_, key); })) return;
  }
  if (swallow) return;
  if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
    if (owner_->AcceptTabs()) {
      owner_->_TypeText("\t");
    } else {
      focusNextPrevChild(e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier));
    }
    return;
  }
  const bool printable = !key.empty() && Asc(key) >= 32 && Asc(key) != 127 &&
                         !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
  if (printable) {
    owner_->_TypeText(key);
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void LineEdit::keyReleaseEvent(QKeyEvent* e) {
  QLineEdit::keyReleaseEvent(e);
  String key = KeyText(*e);
  if (owner_->KeyUp && !key.empty() && !e->isAutoRepeat())
    Dispatch([&] { owner_->KeyUp(*owner_, key); });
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
  for (uint32_t c : CodePoints(S(e->commitString()))) {
    const String key = Chr(c);
    bool swallow = false;
    if (owner_->KeyDown && !Dispatch([&] { swallow = owner_->KeyDown(*owner_, key); })) return;
    if (!swallow) owner_->_TypeText(key);
    if (owner_->KeyUp && !Dispatch([&] { owner_->KeyUp(*owner_, key); })) return;
  }
}

void LineEdit::dragEnterEvent(QDragEnterEvent* e) { e->ignore(); }
void LineEdit::dropEvent(QDropEvent* e) { e->ignore(); }

}  // namespace fw

namespace {
fw::LineEdit* Edit(const TextField* f) { return static_cast<fw::LineEdit*>(f->_Widget()); }
}  // namespace

TextField::TextField(int index) : RectControl(new fw::LineEdit, index) {
  auto* e = Edit(this);
  e->SetOwner(this);
  e->setAcceptDrops(false);
  QObject::connect(e, &QLineEdit::textChanged, e, [this] {
    if (TextChange) fw::Dispatch([this] { TextChange(*this); });
  });
}

String TextField::Text() const { return fw::S(Edit(this)->text()); }

void TextField::SetText(const String& t) {
  auto* e = Edit(this);
  e->setText(fw::Q(t));
}

String TextField::SelText() const { return fw::S(Edit(this)->selectedText()); }

void TextField::SetSelText(const String& t) { Edit(this)->insert(fw::Q(t)); }

int TextField::SelStart() const {
  auto* e = Edit(this);
  return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}
int TextField::SelLength() const { return int(Edit(this)->selectedText().size()); }
void TextField::SetSelStart(int s) { Edit(this)->setCursorPosition(s); }
void TextField::SetSelLength(int l) { Edit(this)->setSelection(SelStart(), l); }
void TextField::SelectAll() { Edit(this)->selectAll(); }

void TextField::SetBackColor(Color c) {
  backColor_ = c;
  QPalette pal = Edit(this)->palette();
  pal.setColor(QPalette::Base, fw::QC(c));
  Edit(this)->setPalette(pal);
}

bool TextField::ReadOnly() const { return Edit(this)->isReadOnly(); }
void TextField::SetReadOnly(bool r) { Edit(this)->setReadOnly(r); }

void TextField::SetAlignment(int a) {
  Qt::Alignment h = Qt::AlignLeft;
  if (a == 2) h = Qt::AlignHCenter;
  if (a == 3) h = Qt::AlignRight;
  Edit(this)->setAlignment(h | Qt::AlignVCenter);
}

bool TextField::HasFocus() const { return Edit(this)->hasFocus(); }
void TextField::SetFocus() { Edit(this)->setFocus(Qt::OtherFocusReason); }

bool TextField::Edited() const { return Edit(this)->isModified(); }
void TextField::ClearEdited() { Edit(this)->setModified(false); }

void TextField::Copy() { Edit(this)->copy(); }
void TextField::Cut() { Edit(this)->cut(); }
void TextField::Paste() { SetSelText(fw::S(QApplication::clipboard()->text())); }

void TextField::_TypeText(const String& typed) {
  String t = mask_ == ">" ? Uppercase(typed) : typed;
  auto* e = Edit(this);
  // insert() itself ignores read-only, as it must for the program's own paste.
  if (e->isReadOnly()) return;
  if (limit_ > 0) {
    int room = limit_ - (Len(Text()) - Len(SelText()));
    if (room <= 0) return;
    t = ::Left(t, room);
  }
  e->insert(fw::Q(t));
}
