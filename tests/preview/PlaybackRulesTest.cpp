// The playback rules on their own: the speed and time tables, the message a tick handles, and
// which of the row's controls a tick reads.
#include <gtest/gtest.h>

#include "PlainRow.h"

namespace preview::testing {
namespace {

TEST(PlaybackRules, SpeedsAndTicksPerLabelledSecond) {
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(HoldTicks(std::to_string(n) + " sec"), 20 * n);
  for (const char* other : {"0 sec", "10 sec", "1 sec ", "1", "", "9sec"})
    EXPECT_EQ(HoldTicks(other), std::nullopt) << other;
  EXPECT_EQ(ScrollStep("Fast"), 16);
  EXPECT_EQ(ScrollStep("Medium"), 8);
  EXPECT_EQ(ScrollStep("Slow"), 4);
  EXPECT_EQ(ScrollStep("Faster"), std::nullopt);
}

TEST(PlaybackRules, OnlyTokensOneToEightNameAMessage) {
  for (int token : {0, 9, -1, 100}) {
    PlaybackProperties p;
    p.tokenCurrentPlayMsg = token;
    EXPECT_EQ(TickMessage(p), std::nullopt) << token;
  }
  for (int token = 1; token <= 8; ++token) {
    PlaybackProperties p;
    p.tokenCurrentPlayMsg = token;
    EXPECT_EQ(TickMessage(p), token);
  }
}

TEST(PlaybackRules, ATickReadsOnlyAsFarAsItGetsAndNeverTheFont) {
  struct Case {
    PlainRow row;
    std::vector<std::string> reads;
  };
  PlainRow disabled = PlainRow::Scroll("X", "Fast");
  disabled.state = 0;
  PlainRow empty = disabled;
  empty.text = "";
  empty.state = 1;
  PlainRow other = PlainRow::Scroll("X", "Fast");
  other.effect = "Blink";
  Case cases[] = {
      {empty, {"text"}},
      {disabled, {"text", "state"}},
      {PlainRow::Scroll("X", "Fast"), {"text", "state", "effect", "speed"}},
      {PlainRow::Hold("X", "1 sec"), {"text", "state", "effect", "time"}},
      {other, {"text", "state", "effect"}},
  };
  for (auto& c : cases) {
    PlaybackProperties p;
    PlayTick(p, c.row);
    EXPECT_EQ(c.row.reads, c.reads);
  }
}

}  // namespace
}  // namespace preview::testing
