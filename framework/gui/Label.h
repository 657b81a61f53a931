// A line (or lines) of text.  "&&" in a text shows as one "&"; a lone "&" shows as itself.
#pragma once

#include "gui/Control.h"
#include "runtime/Color.h"

class Label : public RectControl {
 public:
  explicit Label(int index = -1);
  const String& Text() const { return text_; }
  void SetText(const String& t);
  Color TextColor() const { return color_; }
  void SetTextColor(Color c);
  bool Bold() const;
  void SetBold(bool b);
  bool Underline() const;
  void SetUnderline(bool u);
  bool Italic() const;
  void SetItalic(bool i);
  // 0 default (left), 1 left, 2 centre, 3 right.
  void SetTextAlign(int align);
  void SetMultiline(bool m);
  // A design setting that layouts apply as the system names it; a label never fills its
  // background here, so it changes nothing.
  void SetTransparent(bool) {}
  // The text as the label shows it.
  String DisplayedText() const;

 private:
  String text_;
  Color color_ = 0x000000;
};
