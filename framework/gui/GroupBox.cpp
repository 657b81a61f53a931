#include "gui/GroupBox.h"

#include <QGroupBox>

#include "gui/detail/Convert.h"

GroupBox::GroupBox(int index) : RectControl(new QGroupBox, index) {}
String GroupBox::Caption() const { return fw::S(static_cast<QGroupBox*>(_Widget())->title()); }
void GroupBox::SetCaption(const String& c) {
  static_cast<QGroupBox*>(_Widget())->setTitle(fw::Q(c));
}
