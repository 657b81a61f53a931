// One of the eight message rows as plain values, read from the row's controls.  The frame,
// the message file, the download check and the preview each take what they need from it.
#pragma once

#include <array>

#include "runtime/Strings.h"

namespace sign {

// A popup is read both ways because its users differ: the frame sends row numbers, the
// message file keeps the time as its text and the preview plays the texts.  A popup with no
// row selected reads "" and ListIndex -1.  The defaults are a row as the window creates it.
struct MessageRow {
  String text;
  String effect = "Scroll";  // text of the effect popup: "Hold" or "Scroll"
  String timeText = "1 sec";
  int timeIndex = 0;  // ListIndex of the time popup ("1 sec" is 0)
  String speedText = "Fast";
  int speedIndex = 0;  // ListIndex of the speed popup ("Fast" is 0)
  String font = "Small";
  int fontIndex = 0;  // ListIndex of the font popup ("Small" is 0)
  int state = 0;      // CheckBox.State of the enable box: 0 unchecked, 1 checked

  // Only a ticked box counts as enabled.
  bool Enabled() const { return state == 1; }

  bool operator==(const MessageRow&) const = default;
};

inline constexpr int kRowCount = 8;
using MessageRows = std::array<MessageRow, kRowCount>;

}  // namespace sign
