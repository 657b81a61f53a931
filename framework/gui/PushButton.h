// A push button.  Push runs the Action whatever the button's enabled state; the cancel button
// is pushed by Escape.
#pragma once

#include "gui/Control.h"

class PushButton : public RectControl {
 public:
  explicit PushButton(int index = -1);
  String Caption() const;
  void SetCaption(const String& c);
  bool Default() const { return default_; }
  void SetDefault(bool d);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool c);
  void Push();

  std::function<void(PushButton&)> Action;

 private:
  bool default_ = false, cancel_ = false;
};
