// A horizontal rule.
#pragma once

#include "gui/Control.h"

class Separator : public RectControl {
 public:
  explicit Separator(int index = -1);
};
