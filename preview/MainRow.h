// A message row of the main window as the preview reads it: every call looks the control up
// afresh through the main window's single instance, so edits show at once.
#pragma once

#include "preview/Playback.h"

namespace preview {

class MainRow : public RowReader {
 public:
  explicit MainRow(int row) : row_(row) {}
  String Text() override;
  int EnableState() override;
  String Effect() override;
  String ScrollSpeed() override;
  String DisplayTime() override;
  String FontSize() override;

 private:
  int row_;
};

}  // namespace preview
