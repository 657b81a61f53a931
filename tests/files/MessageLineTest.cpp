// The message file's line format: what the writer puts in a line and how the reader takes
// each field back.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "files/MessageLine.h"
#include "files/SafeSave.h"
#include "runtime/Exceptions.h"

namespace {

using files::Field;
using files::MessageLine;
using files::MessageRow;
using files::ParseText;

// A row as the writer reads it, its fields in the order the line holds them.
MessageRow Row(const String& time, int speed, int font, const String& effect, const String& text,
               int state) {
  MessageRow row;
  row.timeText = time;
  row.speedIndex = speed;
  row.fontIndex = font;
  row.effect = effect;
  row.text = text;
  row.state = state;
  return row;
}

std::vector<String> WriterLines(const std::vector<MessageRow>& rows) {
  std::vector<String> lines;
  for (size_t i = 0; i < rows.size(); ++i) lines.push_back(MessageLine(int(i) + 1, rows[i]));
  return lines;
}

TEST(MessageLine, WorkedExampleIsWrittenByteForByte) {
  std::vector<MessageRow> rows(8);  // as the main window creates them
  rows[0] = Row("1 sec", 1, 0, "Scroll", "HELLO", 1);
  rows[1] = Row("5 sec", 0, 1, "Hold", "SALE", 1);

  testfiles::TempFolder dir;
  files::SaveLinesSafely(rt::New<rt::FolderItem>(dir / "example.qmx"), WriterLines(rows));

  EXPECT_EQ(testfiles::ReadBytes(dir / "example.qmx"),
            "1|1 sec|4|1|Scroll|HELLO|1\n"
            "2|5 sec|3|2|Hold|SALE|1\n"
            "3|1 sec|3|1|Scroll||0\n"
            "4|1 sec|3|1|Scroll||0\n"
            "5|1 sec|3|1|Scroll||0\n"
            "6|1 sec|3|1|Scroll||0\n"
            "7|1 sec|3|1|Scroll||0\n"
            "8|1 sec|3|1|Scroll||0\n");
}

TEST(MessageLine, HoldRowKeepsItsSpeedCodeAndScrollRowItsTime) {
  EXPECT_EQ(MessageLine(4, Row("9 sec", 2, 1, "Hold", "ABCD", 1)), "4|9 sec|5|2|Hold|ABCD|1");
  EXPECT_EQ(MessageLine(7, Row("3 sec", 1, 0, "Scroll", " ", 0)), "7|3 sec|4|1|Scroll| |0");
}

TEST(MessageLine, LineBreakInTextWouldShiftTheRowsSoItIsWrittenAsSpace) {
  EXPECT_EQ(MessageLine(1, Row("1 sec", 0, 0, "Scroll", "AB\nCD", 1)),
            "1|1 sec|3|1|Scroll|AB CD|1");
}

// The reader's table: each field's text in an otherwise ordinary line, and the popup row or
// state that the reader picks for it.
TEST(ReaderTable, EachFieldPicksItsRowOrState) {
  struct Case {
    int field;  // 2 time, 3 speed, 4 font, 5 effect, 7 enabled
    const char* text;
    int expected;
  };
  const Case cases[] = {
      // time: rows 0..8 for 1..9 sec, anything else "1 sec"
      {2, "9 sec", 8},
      {2, "1 sec", 0},
      {2, "5", 4},
      {2, "10 sec", 0},
      {2, "0 sec", 0},
      {2, "x", 0},
      {2, "2.5 sec", 1},
      {2, "", 0},
      // speed: above 0 up to 3 Fast, 4 Medium, the rest Slow
      {3, "3", 0},
      {3, "2", 0},
      {3, "1", 0},
      {3, "4", 1},
      {3, "5", 2},
      {3, "6", 2},
      {3, "0", 2},
      {3, "3.5", 2},
      {3, "", 2},
      {3, "-1", 2},
      // font: 2 Big, everything else Small
      {4, "1", 0},
      {4, "2", 1},
      {4, "3", 0},
      {4, "B", 0},
      {4, "S", 0},
      // effect: only Hold is Hold; the framework's comparisons ignore ASCII case
      {5, "Hold", 0},
      {5, "HOLD", 0},
      {5, "Scroll", 1},
      {5, "X", 1},
      {5, "", 1},
      {5, "Hold ", 1},
      // enabled: exactly "1"
      {7, "1", 1},
      {7, "0", 0},
      {7, "", 0},
      {7, "11", 0},
      {7, " 1", 0},
  };
  for (const Case& c : cases) {
    std::vector<String> fields = {"1", "1 sec", "3", "1", "Scroll", "TEXT", "1"};
    fields[size_t(c.field) - 1] = c.text;
    std::vector<String> parsed = ParseText(Join(fields, "|"));
    ASSERT_EQ(parsed.size(), 7u);
    const String& f = Field(parsed, c.field);
    int got = c.field == 2   ? files::TimeListIndex(f)
              : c.field == 3 ? files::SpeedListIndex(f)
              : c.field == 4 ? files::FontListIndex(f)
              : c.field == 5 ? files::EffectListIndex(f)
                             : files::EnabledState(f);
    EXPECT_EQ(got, c.expected) << "field " << c.field << " = \"" << c.text << "\"";
  }
}

TEST(ParseText, TextHoldingBarsComesBackWhole) {
  for (const char* text : {"A|B", "|", "A||", "||1", "|X|1|0|", "BUY 2|GET 1"}) {
    for (int state : {0, 1}) {
      std::vector<String> fields =
          ParseText(MessageLine(3, Row("2 sec", 1, 1, "Hold", text, state)));
      ASSERT_EQ(fields.size(), 7u) << text;
      EXPECT_EQ(Field(fields, 6), text);
      EXPECT_EQ(files::EnabledState(Field(fields, 7)), state) << text;
      EXPECT_EQ(files::TimeListIndex(Field(fields, 2)), 1);
      EXPECT_EQ(files::EffectListIndex(Field(fields, 5)), 0);
    }
  }
}

TEST(ParseText, TimeUnitComesOffTheTimeFieldOnly) {
  EXPECT_EQ(ParseText("1|5 sec|3|1|Scroll|30 SEC SALE|1"),
            (std::vector<String>{"1", "5", "3", "1", "Scroll", "30 SEC SALE", "1"}));
  // Without a unit in the time field the text keeps its own " SEC".
  EXPECT_EQ(Field(ParseText("1|5|3|1|Scroll|30 SEC SALE|1"), 6), "30 SEC SALE");
}

TEST(ParseText, ShortLinesLackTheirLaterFields) {
  struct Case {
    const char* line;
    int fields;
  };
  for (Case c : {Case{"", 0}, Case{"no bars here", 1}, Case{"3|1 sec|3|1|Scroll", 5},
                 Case{"3|1 sec|3|1|Scroll|TEXT", 6}}) {
    std::vector<String> fields = ParseText(c.line);
    EXPECT_EQ(int(fields.size()), c.fields) << c.line;
    EXPECT_THROW(Field(fields, c.fields + 1), rt::OutOfBoundsException) << c.line;
  }
}

// A text is counted as the row will give it back to the writer: well-formed UTF-8 byte for
// byte, and every byte outside it as the three bytes of U+FFFD.
TEST(SavedText, MalformedBytesCountAsTheReplacementTheyBecome) {
  struct Case {
    const char* text;
    size_t bytes;
  };
  for (Case c : {Case{"", 0}, Case{"SALE", 4}, Case{"\u00c9\u6f22\U0001F600", 9}, Case{"\xff", 3},
                 Case{"A\xc3", 4},                              // stray and cut short
                 Case{"\xc0\x80", 6}, Case{"\xed\xa0\x80", 9},  // overlong NUL, surrogate
                 Case{"\xf4\x90\x80\x80", 12}}) {               // past U+10FFFF
    EXPECT_EQ(files::SavedTextBytes(c.text), c.bytes) << testing::PrintToString(c.text);
  }
}

// A line with its other fields empty holds a text at the bound; once written with every field
// at its longest that is a line at the reader's own bound, so it opens again.
TEST(SavedText, TheLongestTextTakenIsWrittenBackWithinTheLineBound) {
  const String text(files::kMaxTextBytes, 'A');
  EXPECT_TRUE(files::LineTextFitsWhenSaved("|||||" + text + "|"));
  EXPECT_FALSE(files::LineTextFitsWhenSaved("|||||" + text + "A|"));
  EXPECT_FALSE(files::LineTextFitsWhenSaved("|||||" + text.substr(2) + "\xff|"));
  EXPECT_TRUE(files::LineTextFitsWhenSaved("1|1 sec|3|1|Scroll"));  // refused as too short
  EXPECT_EQ(MessageLine(8, Row("9 sec", 2, 1, "Scroll", text, 1)).size(), files::kMaxLineBytes);
}

}  // namespace
