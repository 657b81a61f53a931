/*
 * A sunken horizontal QFrame line is the control's native widget.
 */
#include "gui/Separator.h"

#include <QFrame>

namespace {
QFrame* Rule() {
  auto* f = new QFrame;
  f->setFrameShape(QFrame::HLine);
  f->setFrameShadow(QFrame::Sunken);
  return f;
}
}  // namespace

Separator::Separator(int index) : RectControl(Rule(), index) {}
