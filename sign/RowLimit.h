// How many characters a message row may hold: the sign's room depends on the display effect,
// the font size and how many wide characters the text (and the key being typed) holds.
#pragma once

#include <string_view>

#include "runtime/Strings.h"

namespace sign {

// M, W, @, * and &, letters in either case; false for "" and for longer texts.
bool IsWideCharacter(std::string_view ch);

// Every wide character of the text, each occurrence counted.
int CountWideCharacters(std::string_view text);

struct RowLimit {
  int limit = 0;     // the typing limit: 4, 25, 7, 6, 5, or 0 for no limit
  String text;       // the row text, cut when it was longer than its case allows
  bool cut = false;  // whether text differs from the text passed in
};

// The limit of a row with these popup texts and this text while key is being typed ("" when a
// popup changed).  The cut is to 4, 25 or 7 characters only: a Hold row in the small font keeps
// seven characters even when the wide characters bring its limit down to 6 or 5.
RowLimit RowTextLimit(std::string_view effect, std::string_view font, std::string_view text,
                      std::string_view key);

}  // namespace sign
