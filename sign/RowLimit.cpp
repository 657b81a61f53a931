/*
 * Works out how many characters a sign row may take while its text is typed, from its effect and
 * font popups. RowTextLimit picks a case, cuts the text to that case's length, and then sets the
 * typing limit. For Hold in the small font only, it lowers the limit by the wide ASCII characters
 * in the cut text and the key being typed.
 */
#include "RowLimit.h"

namespace sign {

namespace {

bool Contains(std::string_view text, std::string_view part) { return InStr(text, part) > 0; }

}  // namespace

bool IsWideCharacter(std::string_view ch) {
  return StrEqual(ch, "M") || StrEqual(ch, "W") || ch == "@" || ch == "*" || ch == "&";
}

int CountWideCharacters(std::string_view text) {
  int n = 0;
  for (uint32_t c : CodePoints(text))
    if (c < 0x80 && IsWideCharacter(String(1, char(c)))) ++n;
  return n;
}

RowLimit RowTextLimit(std::string_view effect, std::string_view font, std::string_view text,
                      std::string_view key) {
  RowLimit r;
  r.text = String(text);
  int cutTo = 0;
  const bool hold = Contains(effect, "Hold");
  if (hold && Contains(font, "Big")) {
    r.limit = cutTo = 4;
  } else if (Contains(effect, "Scroll") && (Contains(font, "Big") || Contains(font, "Small"))) {
    r.limit = cutTo = 25;
  } else if (hold && Contains(font, "Small")) {
    cutTo = 7;
  }
  if (cutTo > 0 && Len(r.text) > cutTo) {
    r.text = Left(r.text, cutTo);
    r.cut = true;
  }
  if (r.limit == 0 && cutTo == 7) {
    // The wide characters are counted after the cut, so one beyond the seventh never counts.
    const int wide = CountWideCharacters(r.text);
    const bool keyWide = IsWideCharacter(key);
    if (wide == 0)
      r.limit = keyWide ? 6 : 7;
    else if (wide <= 4)
      r.limit = (wide == 4 && keyWide && Len(r.text) == 4) ? 5 : 6;
    else
      r.limit = 5;
  }
  return r;
}

}  // namespace sign
