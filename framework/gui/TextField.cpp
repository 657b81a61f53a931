#include "gui/TextField.h"

#include <QApplication>
#include <QClipboard>
#include <limits>

#include "gui/detail/Convert.h"
#include "gui/detail/Dispatch.h"
#include "gui/detail/LineEdit.h"
#include "runtime/ControlCharacters.h"

namespace {
fw::LineEdit* Edit(const TextField* f) { return static_cast<fw::LineEdit*>(f->NativeWidget()); }

// A caret or selection set in code may fall between the two halves of a character beyond
// U+FFFF.  What the user enters replaces whole characters: the selection grows to take in both
// halves, and the caret moves past the character, so the limit counts what is really there.
void WholeCharacters(QLineEdit& e) {
  const QString t = e.text();
  auto inside = [&t](qsizetype i) {
    return i > 0 && i < t.size() && t.at(i).isLowSurrogate() && t.at(i - 1).isHighSurrogate();
  };
  if (e.hasSelectedText()) {
    qsizetype start = e.selectionStart(), end = e.selectionEnd();
    if (!inside(start) && !inside(end)) return;
    if (inside(start)) --start;
    if (inside(end)) ++end;
    e.setSelection(int(start), int(end - start));
  } else if (inside(e.cursorPosition())) {
    e.setCursorPosition(e.cursorPosition() + 1);
  }
}
}  // namespace

TextField::TextField(int index) : RectControl(new fw::LineEdit, index) {
  auto* e = Edit(this);
  e->SetOwner(this);
  // The field holds whatever length code gives it; the user's input meets LimitText instead.
  e->setMaxLength(std::numeric_limits<int>::max());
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
void TextField::SetReadOnly(bool r) {
  auto* e = Edit(this);
  e->setReadOnly(r);
  // A read-only field is there to be read and copied from: it takes the focus only by a click,
  // never by Tab nor when the focused control goes away, where the toolkit would select its
  // whole text.
  e->setFocusPolicy(r ? Qt::ClickFocus : Qt::StrongFocus);
}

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

void TextField::Cut() {
  auto* e = Edit(this);
  e->copy();
  if (!e->isReadOnly()) e->del();
}

void TextField::Paste() { EnterText(fw::S(QApplication::clipboard()->text())); }

String TextField::Masked(const String& text) const {
  if (mask_ != ">") return text;
  String out;
  for (uint32_t c : CodePoints(text)) out += Chr(QChar::toUpper(char32_t(c)));
  return out;
}

void TextField::EnterText(const String& entered) {
  // A paste or an input method may carry control characters that no key would type.
  Insert(Masked(WithoutControlCharacters(entered)));
}

void TextField::EnterTab() { Insert("\t"); }

void TextField::Insert(String t) {
  auto* e = Edit(this);
  // insert() itself ignores read-only, as it must for text set in code.
  if (e->isReadOnly()) return;
  WholeCharacters(*e);
  if (limit_ > 0) {
    // A selection that the text replaces makes room for it.
    int room = limit_ - (Len(Text()) - Len(SelText()));
    if (room <= 0) return;
    t = ::Left(t, room);
  }
  e->insert(fw::Q(t));
}
