/*
 * Wraps a Qt group box whose title serves as the control's caption.
 */
#include "gui/GroupBox.h"

#include <QGroupBox>

#include "gui/detail/Convert.h"

GroupBox::GroupBox(int index) : RectControl(new QGroupBox, index) {}
String GroupBox::Caption() const { return fw::S(static_cast<QGroupBox*>(NativeWidget())->title()); }
void GroupBox::SetCaption(const String& c) {
  static_cast<QGroupBox*>(NativeWidget())->setTitle(fw::Q(c));
}
