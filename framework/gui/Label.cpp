#include "gui/Label.h"

#include <QLabel>

#include "gui/detail/Convert.h"

Label::Label(int index) : RectControl(new QLabel, index) {
  auto* l = static_cast<QLabel*>(_Widget());
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(false);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

String Label::DisplayedText() const {
  // The program writes "&&" where it means one "&"; a single "&" is text too (a file name).
  return ReplaceAll(text_, "&&", "&");
}

void Label::SetText(const String& t) {
  text_ = t;
  String shown = DisplayedText();
  // Carriage returns end lines, as the program writes them.
  static_cast<QLabel*>(_Widget())->setText(fw::Q(ReplaceAll(shown, "\r", "\n")));
}

void Label::SetTextColor(Color c) {
  color_ = c;
  QPalette pal = _Widget()->palette();
  pal.setColor(QPalette::WindowText, fw::QC(c));
  _Widget()->setPalette(pal);
}

bool Label::Bold() const { return _Widget()->font().bold(); }
void Label::SetBold(bool b) {
  QFont f = _Widget()->font();
  f.setBold(b);
  _Widget()->setFont(f);
}
bool Label::Underline() const { return _Widget()->font().underline(); }
void Label::SetUnderline(bool u) {
  QFont f = _Widget()->font();
  f.setUnderline(u);
  _Widget()->setFont(f);
}
bool Label::Italic() const { return _Widget()->font().italic(); }
void Label::SetItalic(bool i) {
  QFont f = _Widget()->font();
  f.setItalic(i);
  _Widget()->setFont(f);
}

void Label::SetTextAlign(int align) {
  Qt::Alignment h = Qt::AlignLeft;
  if (align == 2) h = Qt::AlignHCenter;
  if (align == 3) h = Qt::AlignRight;
  static_cast<QLabel*>(_Widget())->setAlignment(h | Qt::AlignTop);
}

void Label::SetMultiline(bool m) { static_cast<QLabel*>(_Widget())->setWordWrap(m); }
