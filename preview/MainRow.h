// A message row of the main window as the preview reads it: the row as it stands when the
// tick or paint begins, read through the main window's single instance, so edits show at the
// next one.
#pragma once

#include "preview/Playback.h"
#include "sign/MessageRow.h"

namespace preview {

class MainRow : public RowReader {
 public:
  explicit MainRow(int row);
  String Text() override { return row_.text; }
  int EnableState() override { return row_.state; }
  String Effect() override { return row_.effect; }
  String ScrollSpeed() override { return row_.speedText; }
  String DisplayTime() override { return row_.timeText; }
  String FontSize() override { return row_.font; }

 private:
  sign::MessageRow row_;
};

}  // namespace preview
