/*
 * Wraps a plain-text Qt label. The program's text is stored as given and converted only for
 * display, where "&&" becomes "&" and carriage returns become line breaks. Colour, font style,
 * alignment and wrapping are set on the widget itself.
 */
#include "gui/Label.h"

#include <QLabel>

#include "gui/detail/Convert.h"

Label::Label(int index) : RectControl(new QLabel, index) {
  auto* l = static_cast<QLabel*>(NativeWidget());
  // Plain text keeps text that looks like markup from being shown as rich text.
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(false);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// "Save && Quit" shows as "Save & Quit", while "a&b" stays "a&b".
String Label::DisplayedText() const {
  // The program writes "&&" where it means one "&"; a single "&" is text too (a file name).
  return ReplaceAll(text_, "&&", "&");
}

void Label::SetText(const String& t) {
  text_ = t;
  // text_ keeps "&&" and "\r" as set, so Text() returns the original. Only the widget gets the
  // converted form, and "A\rB" shows on two lines.
  String shown = DisplayedText();
  // Carriage returns end lines, as the program writes them.
  static_cast<QLabel*>(NativeWidget())->setText(fw::Q(ReplaceAll(shown, "\r", "\n")));
}

void Label::SetTextColor(Color c) {
  color_ = c;
  // Starts from the widget's own palette, so only the text colour changes.
  QPalette pal = NativeWidget()->palette();
  pal.setColor(QPalette::WindowText, fw::QC(c));
  NativeWidget()->setPalette(pal);
}

bool Label::Bold() const { return NativeWidget()->font().bold(); }
void Label::SetBold(bool b) {
  // Starts from the current font, so bold, underline and italic can each be set without clearing
  // the others.
  QFont f = NativeWidget()->font();
  f.setBold(b);
  NativeWidget()->setFont(f);
}
bool Label::Underline() const { return NativeWidget()->font().underline(); }
void Label::SetUnderline(bool u) {
  QFont f = NativeWidget()->font();
  f.setUnderline(u);
  NativeWidget()->setFont(f);
}
bool Label::Italic() const { return NativeWidget()->font().italic(); }
void Label::SetItalic(bool i) {
  QFont f = NativeWidget()->font();
  f.setItalic(i);
  NativeWidget()->setFont(f);
}

void Label::SetTextAlign(int align) {
  // Any value other than 2 or 3, including 0 and 1, aligns left. Vertical alignment is top in
  // every case.
  Qt::Alignment h = Qt::AlignLeft;
  if (align == 2) h = Qt::AlignHCenter;
  if (align == 3) h = Qt::AlignRight;
  static_cast<QLabel*>(NativeWidget())->setAlignment(h | Qt::AlignTop);
}

void Label::SetMultiline(bool m) { static_cast<QLabel*>(NativeWidget())->setWordWrap(m); }
