// The playback state machine tick by tick, with the paints that the ticks cause.
#include <gtest/gtest.h>

#include "PlaybackSim.h"

namespace preview::testing {
namespace {

Sim TimelineRows() {
  Sim s;
  s.rows[0] = PlainRow::Scroll("HELLO", "Fast", "Small");
  s.rows[2] = PlainRow::Hold("HI", "1 sec");
  return s;
}

TEST(PlaybackTimeline, OneCycleTickByTick) {
  Sim s = TimelineRows();
  for (int t = 1; t <= 61; ++t) {
    ASSERT_EQ(s.Tick(), TickResult::Scrolled) << "tick " << t;
    EXPECT_EQ(s.p.xpos, 560 - 16 * t) << "tick " << t;
    EXPECT_EQ(s.VisibleCanvas(), 1);
    EXPECT_EQ(s.p.txtImageW, 400);
  }
  EXPECT_EQ(s.p.xpos, -416);  // at -400 the right edge touched x = 0 and it still moved

  EXPECT_EQ(s.Tick(), TickResult::ScrollEnded);  // 62
  EXPECT_EQ(s.p.xpos, 560);
  EXPECT_EQ(s.p.tokenCurrentPlayMsg, 2);
  EXPECT_EQ(s.VisibleCanvas(), 1);

  EXPECT_EQ(s.Tick(), TickResult::Skipped);  // 63: the empty row 1 shows its blank canvas
  EXPECT_EQ(s.VisibleCanvas(), 2);
  EXPECT_EQ(s.p.tokenCurrentPlayMsg, 3);
  EXPECT_EQ(s.p.txtImageW, 400);

  for (int t = 64; t <= 83; ++t) {
    ASSERT_EQ(s.Tick(), TickResult::Counted) << "tick " << t;
    EXPECT_EQ(s.p.cntTimeElapse, t - 63);
    EXPECT_EQ(s.VisibleCanvas(), 3);
    EXPECT_EQ(s.p.txtImageW, 160);
    EXPECT_EQ(s.p.xpos, 200);  // centred by the paint
  }

  EXPECT_EQ(s.Tick(), TickResult::HoldEnded);  // 84
  EXPECT_EQ(s.VisibleCanvas(), 0);
  EXPECT_EQ(s.p.tokenCurrentPlayMsg, 4);
  EXPECT_EQ(s.p.cntTimeElapse, 0);
  EXPECT_EQ(s.p.xpos, 560);

  for (int t = 85; t <= 89; ++t) {
    ASSERT_EQ(s.Tick(), TickResult::Skipped);
    EXPECT_EQ(s.VisibleCanvas(), t - 81);
  }
  EXPECT_EQ(s.p.tokenCurrentPlayMsg, 1);  // 8 wraps to 1
  EXPECT_EQ(s.p.xpos, 560);
  EXPECT_EQ(s.p.cntTimeElapse, 0);

  EXPECT_EQ(s.Tick(), TickResult::Scrolled);  // 90: message 1 again
  EXPECT_EQ(s.p.xpos, 544);
  EXPECT_EQ(s.VisibleCanvas(), 1);
}

TEST(PlaybackTimeline, EveryCycleTakes89Ticks) {
  Sim s = TimelineRows();
  for (int cycle = 0; cycle < 3; ++cycle) {
    int n = 0;
    do {
      s.Tick();
      ++n;
    } while (!(s.p.tokenCurrentPlayMsg == 1 && s.p.xpos == 560 && s.p.cntTimeElapse == 0));
    EXPECT_EQ(n, 89) << "cycle " << cycle;
  }
}

struct ScrollCase {
  const char* font;
  const char* speed;
  int ticks;
};

TEST(PlaybackScroll, LengthOfHelloAtEachSpeed) {
  const ScrollCase cases[] = {
      {"Small", "Fast", 62}, {"Small", "Medium", 122}, {"Small", "Slow", 242},
      {"Big", "Fast", 80},   {"Big", "Medium", 159},   {"Big", "Slow", 317},
  };
  for (const auto& c : cases) {
    Sim s;
    s.rows[0] = PlainRow::Scroll("HELLO", c.speed, c.font);
    EXPECT_EQ(s.TicksOfCurrentMessage(), c.ticks) << c.font << " " << c.speed;
    EXPECT_EQ(s.p.xpos, 560);
    EXPECT_EQ(s.p.xspeed, *ScrollStep(c.speed));
  }
}

struct HoldCase {
  const char* time;
  int startCount;
  int ticks;
};

TEST(PlaybackHold, LengthFromTheCountItFinds) {
  const HoldCase cases[] = {
      {"1 sec", 0, 21}, {"9 sec", 0, 181}, {"1 sec", 5, 16}, {"1 sec", 25, 1}, {"1 sec", 20, 1},
  };
  for (const auto& c : cases) {
    Sim s;
    s.rows[0] = PlainRow::Hold("SALE", c.time, "Big");
    s.p.cntTimeElapse = c.startCount;
    for (int t = 1; t < c.ticks; ++t) {
      ASSERT_EQ(s.Tick(), TickResult::Counted) << c.time << " from " << c.startCount;
      ASSERT_EQ(s.VisibleCanvas(), 1);
    }
    EXPECT_EQ(s.Tick(), TickResult::HoldEnded) << c.time << " from " << c.startCount;
    EXPECT_EQ(s.VisibleCanvas(), 0) << "the ending tick hides the canvas";
    EXPECT_EQ(s.p.tokenCurrentPlayMsg, 2);
    EXPECT_EQ(s.p.cntTimeElapse, 0);
    EXPECT_EQ(s.p.xpos, 560);
  }
}

TEST(PlaybackHold, TicksPerLabelledSecond) {
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(HoldTicks(std::to_string(n) + " sec"), 20 * n);
  for (const char* other : {"0 sec", "10 sec", "1 sec ", "1", "", "9sec"})
    EXPECT_EQ(HoldTicks(other), std::nullopt) << other;
  EXPECT_EQ(ScrollStep("Fast"), 16);
  EXPECT_EQ(ScrollStep("Medium"), 8);
  EXPECT_EQ(ScrollStep("Slow"), 4);
  EXPECT_EQ(ScrollStep("Faster"), std::nullopt);
}

TEST(PlaybackSkip, UnusableRowsTakeOneTickEachWithTheirCanvasShown) {
  Sim s;
  s.rows[0].text = "";  // enabled but empty
  s.rows[0].state = 1;
  s.rows[1].text = "TEXT";  // text but not enabled
  s.rows[1].state = 0;
  s.p.txtImageW = 123;
  for (int t = 1; t <= 16; ++t) {
    const int k = s.p.tokenCurrentPlayMsg;
    EXPECT_EQ(s.Tick(), TickResult::Skipped);
    EXPECT_EQ(s.VisibleCanvas(), k);
    EXPECT_EQ(s.p.tokenCurrentPlayMsg, k % 8 + 1);
  }
  EXPECT_EQ(s.p.txtImageW, 123) << "nothing is painted for an unusable row";
  EXPECT_EQ(s.p.xpos, 560);
}

TEST(PlaybackSkip, OnlyTheLastRowUsablePlaysAfterSevenSkips) {
  Sim s;
  s.rows[7] = PlainRow::Hold("A", "1 sec", "Big");
  for (int t = 1; t <= 7; ++t) EXPECT_EQ(s.Tick(), TickResult::Skipped);
  EXPECT_EQ(s.Tick(), TickResult::Counted);
  EXPECT_EQ(s.VisibleCanvas(), 8);
  EXPECT_EQ(s.p.xpos, 210);
}

TEST(PlaybackToken, OutsideOneToEightChangesNothing) {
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
  Sim s;
  s.rows[0] = PlainRow::Scroll("HELLO", "Fast");
  s.p.tokenCurrentPlayMsg = 9;
  s.visible[4] = true;
  const PlaybackProperties before = s.p;
  EXPECT_EQ(s.Tick(), std::nullopt);
  EXPECT_EQ(s.VisibleCanvas(), 5);
  EXPECT_EQ(s.p.xpos, before.xpos);
  EXPECT_EQ(s.p.tokenCurrentPlayMsg, 9);
}

TEST(PlaybackUnknownText, KeepsTheMessageInViewAndStill) {
  struct Case {
    const char* effect;
    const char* speed;
    const char* time;
  };
  const Case cases[] = {
      {"Scroll", "Turbo", "1 sec"}, {"Hold", "Fast", "10 sec"}, {"Hold", "Fast", ""},
      {"Blink", "Fast", "1 sec"},   {"", "Fast", "1 sec"},
  };
  for (const auto& c : cases) {
    Sim s;
    s.rows[0] = PlainRow::Scroll("HELLO", c.speed);
    s.rows[0].effect = c.effect;
    s.rows[0].time = c.time;
    s.p.xpos = 300;
    s.p.cntTimeElapse = 7;
    s.p.xspeed = 3;
    for (int t = 0; t < 50; ++t) {
      ASSERT_EQ(s.Tick(), TickResult::Stalled) << c.effect << "/" << c.speed << "/" << c.time;
      ASSERT_EQ(s.VisibleCanvas(), 1);
    }
    EXPECT_EQ(s.p.tokenCurrentPlayMsg, 1);
    // Only the paint moves it: a Hold row is centred whatever its time text.
    EXPECT_EQ(s.p.xpos, String(c.effect) == "Hold" ? 80 : 300);
    EXPECT_EQ(s.p.cntTimeElapse, 7);
    EXPECT_EQ(s.p.xspeed, 3);
  }
}

TEST(PlaybackReads, OnlyAsFarAsTheTickGetsAndNeverTheFont) {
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

TEST(PlaybackMidway, ShorterTimeEndsACountedHoldOnTheNextTick) {
  Sim s;
  s.rows[0] = PlainRow::Hold("AB", "9 sec", "Big");
  for (int t = 0; t < 30; ++t) s.Tick();
  EXPECT_EQ(s.p.cntTimeElapse, 30);
  s.rows[0].time = "1 sec";
  EXPECT_EQ(s.Tick(), TickResult::HoldEnded);
}

TEST(PlaybackMidway, UncheckedDuringScrollSkipsWithoutResettingXpos) {
  Sim s;
  s.rows[0] = PlainRow::Scroll("HELLO", "Fast");
  s.rows[1] = PlainRow::Scroll("NEXT", "Fast");
  for (int t = 0; t < 10; ++t) s.Tick();
  EXPECT_EQ(s.p.xpos, 400);
  s.rows[0].state = 0;
  EXPECT_EQ(s.Tick(), TickResult::Skipped);
  EXPECT_EQ(s.p.xpos, 400);
  EXPECT_EQ(s.Tick(), TickResult::Scrolled);  // message 2 goes on from there, not from 560
  EXPECT_EQ(s.p.xpos, 384);
  EXPECT_EQ(s.VisibleCanvas(), 2);
}

TEST(PlaybackMidway, HoldSwitchedToScrollScrollsOnFromTheCentreAndKeepsTheCount) {
  Sim s;
  s.rows[0] = PlainRow::Hold("HI", "5 sec");
  for (int t = 0; t < 12; ++t) s.Tick();
  EXPECT_EQ(s.p.xpos, 200);
  s.rows[0].effect = "Scroll";
  s.rows[0].speed = "Medium";
  EXPECT_EQ(s.Tick(), TickResult::Scrolled);
  EXPECT_EQ(s.p.xpos, 192);
  EXPECT_EQ(s.p.cntTimeElapse, 12);
  // The count stays for the next Hold, which then ends early.
  s.rows[0].effect = "Hold";
  s.rows[0].time = "1 sec";
  EXPECT_EQ(s.TicksOfCurrentMessage(), 9);
}

TEST(PlaybackMidway, FontChangeDuringScrollChangesTheEndFromTheNextPaint) {
  Sim s;
  s.rows[0] = PlainRow::Scroll("HELLO", "Fast", "Big");
  for (int t = 0; t < 45; ++t) s.Tick();
  EXPECT_EQ(s.p.xpos, 560 - 16 * 45);
  EXPECT_EQ(s.p.txtImageW, 700);
  s.rows[0].font = "Small";
  // From here the end test uses 400: 560 - 16 * 61 = -416 < -400 ends it on tick 62 in all.
  EXPECT_EQ(s.TicksOfCurrentMessage(), 62 - 45);
}

TEST(PlaybackMidway, UnknownFontScrollsInvisiblyWithTheWidthLeftBefore) {
  Sim s;
  s.rows[0] = PlainRow::Scroll("HELLO", "Fast");
  s.rows[0].font = "Huge";
  s.p.txtImageW = 160;
  // Never painted, so 160 decides: 560 - 16 * 46 = -176 < -160 on tick 47.
  EXPECT_EQ(s.TicksOfCurrentMessage(), 47);
  EXPECT_EQ(s.p.txtImageW, 160);
}

}  // namespace
}  // namespace preview::testing
