// A check box.  Action is raised when its state changes, by the user or by code.
#pragma once

#include "gui/Control.h"

class CheckBox : public RectControl {
 public:
  explicit CheckBox(int index = -1);
  String Caption() const;
  void SetCaption(const String& c);
  // 0 unchecked, 1 checked, 2 indeterminate.
  int State() const;
  void SetState(int s);
  bool Value() const { return State() == 1; }
  void SetValue(bool v) { SetState(v ? 1 : 0); }

  std::function<void(CheckBox&)> Action;
};
