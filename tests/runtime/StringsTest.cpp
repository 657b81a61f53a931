// The string functions: characters (not bytes) counted from 1, ASCII case ignored.
#include <gtest/gtest.h>

#include "runtime/Strings.h"

namespace {

TEST(Strings, LengthsAndPiecesCountCharacters) {
  const String s = "A\xC3\xA9Z\xE2\x82\xAC";  // A é Z €
  EXPECT_EQ(Len(s), 4);
  EXPECT_EQ(Mid(s, 2, 1), "\xC3\xA9");
  EXPECT_EQ(Mid(s, 3), "Z\xE2\x82\xAC");
  EXPECT_EQ(Mid(s, 9), "");
  EXPECT_EQ(Left(s, 2), "A\xC3\xA9");
  EXPECT_EQ(Left(s, 0), "");
  EXPECT_EQ(Left(s, 10), s);
  EXPECT_EQ(Right(s, 1), "\xE2\x82\xAC");
  EXPECT_EQ(Len("\xFF\xFE"), 2);  // stray bytes count one each
  EXPECT_EQ(Chr(0x20AC), "\xE2\x82\xAC");
  EXPECT_EQ(Asc("\xE2\x82\xAC"), 0x20ACu);
  EXPECT_EQ(Asc(""), 0u);
}

TEST(Strings, SearchAndReplaceIgnoreAsciiCase) {
  EXPECT_EQ(InStr("Display Hold", "hold"), 9);
  EXPECT_EQ(InStr("\xC3\xA9"
                  "ab",
                  "B"),
            3);
  EXPECT_EQ(InStr(3, "abab", "a"), 3);
  EXPECT_EQ(InStr("abc", ""), 0);
  EXPECT_EQ(InStr("abc", "x"), 0);
  EXPECT_EQ(Replace("9 SEC sec", " sec", ""), "9 sec");
  EXPECT_EQ(ReplaceAll("a|b|c", "|", "-"), "a-b-c");
  EXPECT_TRUE(StrEqual("Scroll", "sCROLL"));
  EXPECT_FALSE(StrEqual("\xC3\xA9", "\xC3\x89"));  // only ASCII letters fold
  EXPECT_EQ(Uppercase("ab\xC3\xA9"), "AB\xC3\xA9");
}

TEST(Strings, SplitKeepsEmptyPiecesButAnEmptyTextHasNone) {
  EXPECT_EQ(Split("1|9 sec||", "|"), (std::vector<String>{"1", "9 sec", "", ""}));
  EXPECT_TRUE(Split("", "|").empty());
  EXPECT_EQ(Split("ab", ""), (std::vector<String>{"a", "b"}));
  EXPECT_EQ(Join({"a", "", "b"}, "|"), "a||b");
}

TEST(Strings, ValReadsTheLeadingNumberOnly) {
  struct Case {
    const char* text;
    double value;
  };
  const Case kCases[] = {{"9 sec", 9},  {"10 sec", 10}, {"3.5", 3.5}, {" -2x", -2},
                         {"x", 0},      {"", 0},        {".", 0},     {"&h1F", 31},
                         {"1e3", 1000}, {"1e", 1},      {"inf", 0},   {"0x10", 0}};
  for (const Case& c : kCases) EXPECT_EQ(Val(c.text), c.value) << c.text;
  EXPECT_EQ(Str(9), "9");
  EXPECT_EQ(Str(-3), "-3");
  EXPECT_EQ(Str(3.5), "3.5");
}

}  // namespace
