// The row limit rule: limits by effect, font and wide characters, and the cut to 4, 25 or 7.
#include <gtest/gtest.h>

#include "CaseNames.h"
#include "sign/RowLimit.h"

namespace {

using sign::IsWideCharacter;
using sign::RowTextLimit;

TEST(IsWideCharacter, FiveCharactersInEitherCase) {
  for (const char* wide : {"M", "W", "@", "*", "&", "m", "w"})
    EXPECT_TRUE(IsWideCharacter(wide)) << wide;
  for (const char* narrow : {"", "A", "N", "V", "%", " ", "MM", "Ｍ"})
    EXPECT_FALSE(IsWideCharacter(narrow)) << narrow;
}

struct LimitCase {
  const char* effect;
  const char* font;
  const char* text;
  const char* key;
  int limit;
  const char* textAfter;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
  *os << c.effect << "/" << c.font << " '" << c.text << "' key '" << c.key << "'";
}

std::string CaseName(const testing::TestParamInfo<LimitCase>& info) {
  const LimitCase& c = info.param;
  using casenames::Piece;
  return Piece(c.effect) + "_" + Piece(c.font) + "_" + Piece(c.text) + "_Key" + Piece(c.key);
}

class RowTextLimitTable : public testing::TestWithParam<LimitCase> {};

TEST_P(RowTextLimitTable, LimitAndCut) {
  const LimitCase& c = GetParam();
  const auto r = RowTextLimit(c.effect, c.font, c.text, c.key);
  EXPECT_EQ(r.limit, c.limit);
  EXPECT_EQ(r.text, c.textAfter);
  EXPECT_EQ(r.cut, String(c.text) != c.textAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowTextLimitTable,
    testing::Values(
        // Hold, Small, no wide character: 7, or 6 when the key being typed is wide.
        LimitCase{"Hold", "Small", "", "M", 6, ""}, LimitCase{"Hold", "Small", "", "A", 7, ""},
        LimitCase{"Hold", "Small", "", "", 7, ""}, LimitCase{"Hold", "Small", "", "m", 6, ""},
        LimitCase{"Hold", "Small", "ABCDEF", "W", 6, "ABCDEF"},
        // Four wide characters: 5 only for exactly four characters and a wide key.
        LimitCase{"Hold", "Small", "MWM@", "*", 5, "MWM@"},
        LimitCase{"Hold", "Small", "MWM@", "A", 6, "MWM@"},
        LimitCase{"Hold", "Small", "MWM@", "", 6, "MWM@"},
        LimitCase{"Hold", "Small", "MWM@A", "*", 6, "MWM@A"},
        LimitCase{"Hold", "Small", "AB&", "", 6, "AB&"},
        // Five wide characters: 5, and the text keeps its six characters.
        LimitCase{"Hold", "Small", "AMWM@*", "", 5, "AMWM@*"},
        LimitCase{"Hold", "Small", "MWMWM@*", "A", 5, "MWMWM@*"},
        // The only cut for Hold in the small font is to seven, never to six or five.
        LimitCase{"Hold", "Small", "ABCDEFGHIJ", "", 7, "ABCDEFG"},
        LimitCase{"Hold", "Small", "ABCDEFGHIJ", "W", 6, "ABCDEFG"},
        LimitCase{"Hold", "Small", "MWMWM@*&", "", 5, "MWMWM@*"},
        // The M past the seventh character is cut before the count.
        LimitCase{"Hold", "Small", "ABCDEFGM", "", 7, "ABCDEFG"},
        // Lower-case letters inside the text count as wide too.
        LimitCase{"Hold", "Small", "mw", "", 6, "mw"},
        LimitCase{"Hold", "Big", "HELLO", "", 4, "HELL"},
        LimitCase{"Hold", "Big", "HELL", "M", 4, "HELL"},
        LimitCase{"Scroll", "Big", "HELL", "", 25, "HELL"},
        LimitCase{"Scroll", "Small", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD", "", 25,
                  "ABCDEFGHIJKLMNOPQRSTUVWXY"},
        LimitCase{"Scroll", "Big", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD", "M", 25,
                  "ABCDEFGHIJKLMNOPQRSTUVWXY"},
        // Characters are counted, not bytes.
        LimitCase{"Hold", "Big", "ÄÖÜßX", "", 4, "ÄÖÜß"},
        // Containment without regard to case, not equality.
        LimitCase{"hold", "BIG", "HELLO", "", 4, "HELL"},
        LimitCase{"Hold on", "Small print", "", "", 7, ""},
        // Texts of no case: no limit and no cut.
        LimitCase{"", "Small", "ABCDEFGHIJ", "", 0, "ABCDEFGHIJ"},
        LimitCase{"Scroll", "", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD", "", 0,
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"},
        LimitCase{"Hold", "", "ABCDEFGHIJ", "", 0, "ABCDEFGHIJ"}),
    CaseName);

}  // namespace
