/*
 * Wraps a Qt check box and maps its three check states to 0, 1 and 2. Action is raised on a user
 * click, through Dispatch, and also whenever SetState actually changes the state.
 */
#include "gui/CheckBox.h"

#include <QCheckBox>

#include "gui/detail/Convert.h"
#include "gui/detail/Dispatch.h"

namespace {
// Values other than 1 and 2 map to unchecked, so SetState(5) clears the box.
Qt::CheckState ToQt(int s) {
  return s == 1 ? Qt::Checked : s == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}
}  // namespace

CheckBox::CheckBox(int index) : RectControl(new QCheckBox, index) {
  auto* box = static_cast<QCheckBox*>(NativeWidget());
  // A click by the user: the state has changed, raise Action.
  QObject::connect(box, &QCheckBox::clicked, box, [this] {
    if (Action) fw::Dispatch([this] { Action(*this); });
  });
}

String CheckBox::Caption() const { return fw::S(static_cast<QCheckBox*>(NativeWidget())->text()); }
void CheckBox::SetCaption(const String& c) {
  static_cast<QCheckBox*>(NativeWidget())->setText(fw::Q(c));
}

int CheckBox::State() const {
  switch (static_cast<QCheckBox*>(NativeWidget())->checkState()) {
    case Qt::Checked:
      return 1;
    case Qt::PartiallyChecked:
      return 2;
    default:
      return 0;
  }
}

void CheckBox::SetState(int s) {
  // Setting the state the box already has returns here, so Action is not raised for it.
  if (s == State()) return;
  auto* box = static_cast<QCheckBox*>(NativeWidget());
  // Tristate is turned on only when 2 is asked for, and it stays on once set.
  box->setTristate(s == 2 || box->isTristate());
  box->setCheckState(ToQt(s));
  if (Action) Action(*this);
}
