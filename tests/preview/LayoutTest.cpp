// Message picture layout and what a paint writes back.
#include <gtest/gtest.h>

#include "PlainRow.h"
#include "preview/MessageLayout.h"

namespace preview::testing {
namespace {

// Collects the x of each cell in the order LayoutMessage returns them, so the cases can compare
// positions alone.
std::vector<int> Xs(GlyphFont font, std::string_view text) {
  std::vector<int> xs;
  for (const auto& cell : LayoutMessage(font, text)) xs.push_back(cell.x);
  return xs;
}

// A big cell is 140 wide; a small cell is 80, or 100 for M, W, @, * and &. For "MAW" in the small
// font: M at 0 (100 wide), A at 100 (80 wide), W at 180 (100 wide), so the width is 280. Empty
// text gives width 0 and no cells.
TEST(MessageLayout, WidthsAndCellPositions) {
  struct Case {
    GlyphFont font;
    const char* text;
    int width;
    std::vector<int> xs;
  };
  const auto B = GlyphFont::Big, S = GlyphFont::Small;
  const Case cases[] = {
      {B, "SALE", 560, {0, 140, 280, 420}},
      {B, "A", 140, {0}},
      {B, "M W", 420, {0, 140, 280}},  // no wide cells in the big font
      {S, "MAW", 280, {0, 100, 180}},
      {S, "OPEN", 320, {0, 80, 160, 240}},
      {S, "ABCDEFG", 560, {0, 80, 160, 240, 320, 400, 480}},
      {S, "MW@*&", 500, {0, 100, 200, 300, 400}},
      {S, " ", 80, {0}},  // a space is an ordinary character
      {B, " ", 140, {0}},
      {S, "mw", 200, {0, 100}},  // lower case counts as its upper-case letter
      {S,
       "\xC3\x89"
       "A",
       160,
       {0, 80}},  // a character beyond ASCII takes one ordinary cell
      {S, "", 0, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessagePictureWidth(c.font, c.text), c.width) << c.text;
    EXPECT_EQ(Xs(c.font, c.text), c.xs) << c.text;
  }
}

TEST(MessageLayout, CellsCarryTheCharactersInTextOrder) {
  const auto cells = LayoutMessage(GlyphFont::Small, "A\xC3\x89@");
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0].ch, "A");
  EXPECT_EQ(cells[1].ch, "\xC3\x89");
  EXPECT_EQ(cells[2].ch, "@");
}

// Three hundred big cells would need 42000 pixels, so the width stops at 32767. Cells are kept
// while they start inside it: cell 235 starts at 234 × 140 = 32760, and a 236th would start at
// 32900. Exactly 234 cells fit in 32760 without the cap.
TEST(MessageLayout, VeryLongTextIsCutAtTheWidestPicture) {
  const String text(300, 'A');
  EXPECT_EQ(MessagePictureWidth(GlyphFont::Big, text), 32767);
  const auto cells = LayoutMessage(GlyphFont::Big, text);
  ASSERT_EQ(cells.size(), 235u);  // the 235th cell starts at 32760, inside the picture
  EXPECT_EQ(cells.back().x, 32760);
  EXPECT_EQ(MessagePictureWidth(GlyphFont::Big, String(234, 'A')), 32760);
  EXPECT_EQ(MessagePictureWidth(GlyphFont::Small, String(100000, 'W')), 32767);
}

// For each effect tried, including an empty one, PlacePicture stores the picture's width in
// txtImageW and leaves xpos at 560.
TEST(PaintPlacement, ScrollAndOtherEffectsLeaveXpos) {
  for (const char* effect : {"Scroll", "Blink", ""}) {
    PlaybackProperties p;
    PlacePicture(p, 320, effect);
    EXPECT_EQ(p.txtImageW, 320);
    EXPECT_EQ(p.xpos, 560) << effect;
  }
}

// PaintFont gives no font when the row's state is 0, when its text is empty, or when its font is
// neither "Big" nor "Small". Otherwise it gives the matching GlyphFont, and a single space still
// counts as text.
TEST(PaintPlacement, NothingIsDrawnForAnUnusableRowOrAnUnknownFont) {
  struct Case {
    String text;
    int state;
    String font;
  };
  const Case cases[] = {
      {"HELLO", 0, "Big"},
      {"", 1, "Big"},
      {"HELLO", 1, "Medium"},
      {"HELLO", 1, ""},
  };
  for (const auto& c : cases) {
    sign::MessageRow row = ScrollRow(c.text, "Fast", c.font);
    row.state = c.state;
    EXPECT_EQ(PaintFont(row), std::nullopt) << c.text << "/" << c.font;
  }
  EXPECT_EQ(PaintFont(ScrollRow(" ", "Fast", "Big")), GlyphFont::Big)
      << "a single space is a usable text";
  EXPECT_EQ(PaintFont(HoldRow("HI", "1 sec", "Small")), GlyphFont::Small);
}

}  // namespace
}  // namespace preview::testing
