// The colours of every status line, error line and result field: red for errors, green for
// success, black while the remote control is being detected.
#pragma once

#include "runtime/Color.h"

namespace sign {

inline constexpr Color kRed = 0xFF0000;
inline constexpr Color kGreen = 0x00FF00;
inline constexpr Color kBlack = 0x000000;

}  // namespace sign
