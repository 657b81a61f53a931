/*
 * Wraps a QPushButton. A click dispatches Push, which runs Action when one is set. Default and
 * Cancel are kept as fields, but only Default is passed on to the native button.
 */
#include "gui/PushButton.h"

#include <QPushButton>

#include "gui/detail/Convert.h"
#include "gui/detail/Dispatch.h"

PushButton::PushButton(int index) : RectControl(new QPushButton, index) {
  auto* b = static_cast<QPushButton*>(NativeWidget());
  // Turned off so a button does not become the default one just by taking the focus.
  b->setAutoDefault(false);
  QObject::connect(b, &QPushButton::clicked, b, [this] { fw::Dispatch([this] { Push(); }); });
}

String PushButton::Caption() const {
  return fw::S(static_cast<QPushButton*>(NativeWidget())->text());
}
void PushButton::SetCaption(const String& c) {
  static_cast<QPushButton*>(NativeWidget())->setText(fw::Q(c));
}

void PushButton::SetDefault(bool d) {
  default_ = d;
  static_cast<QPushButton*>(NativeWidget())->setDefault(d);
}

void PushButton::SetCancel(bool c) { cancel_ = c; }

void PushButton::Push() {
  if (Action) Action(*this);
}
