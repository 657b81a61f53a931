// Control characters (below space, and DEL) in a text that the user enters: typing never gives
// one, and a paste or an input method that carries one leaves it out.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/Strings.h"

inline bool IsControlCharacter(uint32_t code) { return code < 0x20 || code == 0x7F; }

inline String WithoutControlCharacters(std::string_view text) {
  String out;
  out.reserve(text.size());
  for (uint32_t c : CodePoints(text))
    if (!IsControlCharacter(c)) out += Chr(c);
  return out;
}
