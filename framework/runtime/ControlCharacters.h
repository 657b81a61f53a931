// Control characters (below space, and DEL): typing never gives one, so a paste or an input
// method that carries one leaves it out, and the download frame, where they are the frame's own
// structure or line control, never carries one inside a row's text.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/Strings.h"

inline bool IsControlCharacter(uint32_t code) { return code < 0x20 || code == 0x7F; }

// By code point, as the frame takes the text, so that an over-long form of NUL counts too.
inline bool HoldsControlCharacter(std::string_view text) {
  for (uint32_t c : CodePoints(text))
    if (IsControlCharacter(c)) return true;
  return false;
}

inline String WithoutControlCharacters(std::string_view text) {
  String out;
  out.reserve(text.size());
  for (uint32_t c : CodePoints(text))
    if (!IsControlCharacter(c)) out += Chr(c);
  return out;
}
