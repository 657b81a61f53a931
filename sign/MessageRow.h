// One of the eight message rows as plain values, read from the row's controls.
#pragma once

#include <array>

#include "runtime/Strings.h"

namespace sign {

struct MessageRow {
  String text;
  String effect;         // text of the effect popup: "Hold", "Scroll", or "" with no row selected
  String font;           // text of the font popup: "Small" or "Big"
  int timeIndex = 0;     // ListIndex of the time popup ("1 sec" is 0); -1 with no row selected
  int speedIndex = 0;    // ListIndex of the speed popup ("Fast" is 0)
  int fontIndex = 0;     // ListIndex of the font popup ("Small" is 0)
  bool enabled = false;  // the enable box is ticked
};

inline constexpr int kRowCount = 8;
using MessageRows = std::array<MessageRow, kRowCount>;

}  // namespace sign
