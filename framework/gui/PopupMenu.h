// A pop-up menu of text rows.  Change is raised when the selected row changes, by the user or
// by code; setting the row it already has raises nothing.
#pragma once

#include "gui/Control.h"

class PopupMenu : public RectControl {
 public:
  explicit PopupMenu(int index = -1);
  void AddRow(const String& text);
  int ListCount() const;
  String List(int row) const;
  // Selected row, -1 for none.
  int ListIndex() const;
  void SetListIndex(int row);
  // Text of the selected row, empty when none.
  String Text() const;

  std::function<void(PopupMenu&)> Change;
};
