// A titled frame that contains other controls; hiding it hides them.
#pragma once

#include "gui/Control.h"

class GroupBox : public RectControl {
 public:
  explicit GroupBox(int index = -1);
  String Caption() const;
  void SetCaption(const String& c);
};
