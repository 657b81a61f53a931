// The string functions: characters (not bytes) counted from 1, ASCII case ignored.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TempFolder.h"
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

// For the length of a scope the process's numbers follow a locale whose decimal mark is a
// comma, as the toolkit sets a German user's.  The locale is made here, so that the machine
// needs none of its own.
class CommaLocale {
 public:
  CommaLocale() {
    testfiles::WriteBytes(folder_ / "comma.def",
                          "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3\n"
                          "END LC_NUMERIC\n");
    // The other categories are left undefined, which localedef reports but -c lets pass.
    const std::string make = "/usr/bin/localedef -c -i '" + (folder_ / "comma.def").string() +
                             "' '" + (folder_ / "comma").string() + "' 2>/dev/null";
    (void)std::system(make.c_str());
    setenv("LOCPATH", folder_.path().c_str(), 1);
    made_ = std::setlocale(LC_NUMERIC, "comma") != nullptr;
  }
  ~CommaLocale() {
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
  }
  bool Made() const { return made_; }

 private:
  testfiles::TempFolder folder_;
  bool made_ = false;
};

TEST(Strings, ValAndStrTakeAPointWhateverTheLocale) {
  CommaLocale comma;
  ASSERT_TRUE(comma.Made());
  char printed[16];
  std::snprintf(printed, sizeof printed, "%g", 3.5);
  ASSERT_STREQ(printed, "3,5") << "the locale's decimal mark is not in force";

  EXPECT_EQ(Val("3.5 sec"), 3.5);
  EXPECT_EQ(Val("-1.25e2"), -125);
  EXPECT_EQ(Val("2,5"), 2);
  EXPECT_EQ(Str(3.5), "3.5");
  EXPECT_EQ(Str(-0.25), "-0.25");
  EXPECT_EQ(Str(1234567), "1234567");
  EXPECT_EQ(Str(1e20), "1e+20");
}

}  // namespace
