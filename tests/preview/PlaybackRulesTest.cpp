// The playback rules on their own: the speed and time tables, the message a tick handles, and
// what a tick does with the row it is given.
#include <gtest/gtest.h>

#include "PlainRow.h"

namespace preview::testing {
namespace {

TEST(PlaybackRules, SpeedsAndTicksPerLabelledSecond) {
  const std::pair<const char*, int> holds[] = {{"1 sec", 20},  {"2 sec", 40},  {"3 sec", 60},
                                               {"4 sec", 80},  {"5 sec", 100}, {"6 sec", 120},
                                               {"7 sec", 140}, {"8 sec", 160}, {"9 sec", 180}};
  for (const auto& [text, ticks] : holds) EXPECT_EQ(HoldTicks(text), ticks) << text;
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

TEST(PlaybackRules, WhatATickDoesWithTheRowWhateverItsFont) {
  struct Case {
    const char* what;
    sign::MessageRow row;
    TickResult result;
    int token, xpos, count;
  };
  sign::MessageRow unticked = ScrollRow("X", "Fast");
  unticked.state = 0;
  sign::MessageRow tickedEmpty = ScrollRow("", "Fast");
  sign::MessageRow blink = ScrollRow("X", "Fast");
  blink.effect = "Blink";
  const Case cases[] = {
      {"ticked, no text", tickedEmpty, TickResult::Skipped, 4, 300, 5},
      {"text, box clear", unticked, TickResult::Skipped, 4, 300, 5},
      {"scroll", ScrollRow("X", "Medium"), TickResult::Scrolled, 3, 292, 5},
      {"scroll, unknown speed", ScrollRow("X", "Faster"), TickResult::Stalled, 3, 300, 5},
      {"hold", HoldRow("X", "1 sec"), TickResult::Counted, 3, 300, 6},
      {"hold, unknown time", HoldRow("X", "10 sec"), TickResult::Stalled, 3, 300, 5},
      {"unknown effect", blink, TickResult::Stalled, 3, 300, 5},
  };
  for (const auto& c : cases) {
    for (const char* font : {"Small", "Big", "Medium", ""}) {
      sign::MessageRow row = c.row;
      row.font = font;
      PlaybackProperties p;
      p.tokenCurrentPlayMsg = 3;
      p.xpos = 300;
      p.cntTimeElapse = 5;
      EXPECT_EQ(PlayTick(p, row), c.result) << c.what << " / " << font;
      EXPECT_EQ(p.tokenCurrentPlayMsg, c.token) << c.what << " / " << font;
      EXPECT_EQ(p.xpos, c.xpos) << c.what << " / " << font;
      EXPECT_EQ(p.cntTimeElapse, c.count) << c.what << " / " << font;
    }
  }
}

}  // namespace
}  // namespace preview::testing
