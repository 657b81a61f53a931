// The playback tick by tick on the real preview window: rows set in the main window, each tick
// run by the window's own timer handler and followed by the repaint it asked for.
#include "PreviewFixture.h"

namespace preview::testing {
namespace {

class Playback : public PreviewFixture {
 public:
  // The row's popups set to any texts, known to the rules or not, then its text.
  void SetRowTexts(int row, const String& text, const String& effect, const String& speed,
                   const String& time, const String& font) {
    SetRow(row, {text, PopupChoice::Foreign(effect), PopupChoice::Foreign(time),
                 PopupChoice::Foreign(speed), PopupChoice::Foreign(font), 1});
  }
};

TEST_F(Playback, OneCycleTickByTick) {
  SetRow(0, Scrolls("HELLO", "Fast", "Small"));
  SetRow(2, Holds("HI", "1 sec"));
  Preview& p = PressPreview();
  for (int t = 1; t <= 61; ++t) {
    Tick(p);
    ASSERT_EQ(p.xpos, 560 - 16 * t) << "tick " << t;
    EXPECT_EQ(p.tokenCurrentPlayMsg, 1);
    EXPECT_EQ(VisibleCanvas(p), 1);
    EXPECT_EQ(p.txtImageW, 400);
  }
  EXPECT_EQ(p.xpos, -416);  // at -400 the right edge touched x = 0 and it still moved

  Tick(p);  // 62
  EXPECT_EQ(p.xpos, 560);
  EXPECT_EQ(p.tokenCurrentPlayMsg, 2);
  EXPECT_EQ(VisibleCanvas(p), 1);

  Tick(p);  // 63: the empty row 1 shows its blank canvas
  EXPECT_EQ(VisibleCanvas(p), 2);
  EXPECT_EQ(p.tokenCurrentPlayMsg, 3);
  EXPECT_EQ(p.txtImageW, 400);

  for (int t = 64; t <= 83; ++t) {
    Tick(p);
    ASSERT_EQ(p.cntTimeElapse, t - 63) << "tick " << t;
    EXPECT_EQ(VisibleCanvas(p), 3);
    EXPECT_EQ(p.txtImageW, 160);
    EXPECT_EQ(p.xpos, 200);  // centred by the paint
  }

  Tick(p);  // 84
  EXPECT_EQ(VisibleCanvas(p), 0);
  EXPECT_EQ(p.tokenCurrentPlayMsg, 4);
  EXPECT_EQ(p.cntTimeElapse, 0);
  EXPECT_EQ(p.xpos, 560);

  for (int t = 85; t <= 89; ++t) {
    Tick(p);
    EXPECT_EQ(VisibleCanvas(p), t - 81);
  }
  EXPECT_EQ(p.tokenCurrentPlayMsg, 1);  // 8 wraps to 1
  EXPECT_EQ(p.xpos, 560);
  EXPECT_EQ(p.cntTimeElapse, 0);

  Tick(p);  // 90: message 1 again
  EXPECT_EQ(p.xpos, 544);
  EXPECT_EQ(VisibleCanvas(p), 1);

  // Every later cycle takes the same 89 ticks.
  Tick(p, 88);
  EXPECT_EQ(p.tokenCurrentPlayMsg, 1);
  EXPECT_EQ(p.xpos, 560);
  Tick(p);
  EXPECT_EQ(p.xpos, 544);
}

TEST_F(Playback, ScrollOfHelloAtEachSpeed) {
  struct Case {
    const char* font;
    const char* speed;
    int ticks;
    int step;
  };
  const Case cases[] = {
      {"Small", "Fast", 62, 16}, {"Small", "Medium", 122, 8}, {"Small", "Slow", 242, 4},
      {"Big", "Fast", 80, 16},   {"Big", "Medium", 159, 8},   {"Big", "Slow", 317, 4},
  };
  for (const auto& c : cases) {
    SetRow(0, Scrolls("HELLO", c.speed, c.font));
    Preview& p = FreshPreview();
    EXPECT_EQ(TicksOfCurrentMessage(p), c.ticks) << c.font << " " << c.speed;
    EXPECT_EQ(p.xpos, 560);
    EXPECT_EQ(p.xspeed, c.step);
  }
}

TEST_F(Playback, HoldLastsFromTheCountItFinds) {
  struct Case {
    const char* time;
    int startCount;
    int ticks;
  };
  const Case cases[] = {
      {"1 sec", 0, 21}, {"9 sec", 0, 181}, {"1 sec", 5, 16}, {"1 sec", 25, 1}, {"1 sec", 20, 1},
  };
  for (const auto& c : cases) {
    SetRow(0, Holds("SALE", c.time, "Big"));
    Preview& p = FreshPreview();
    p.cntTimeElapse = c.startCount;
    for (int t = 1; t < c.ticks; ++t) {
      Tick(p);
      ASSERT_EQ(p.cntTimeElapse, c.startCount + t) << c.time << " from " << c.startCount;
      ASSERT_EQ(VisibleCanvas(p), 1);
    }
    Tick(p);
    EXPECT_EQ(VisibleCanvas(p), 0) << "the ending tick hides the canvas";
    EXPECT_EQ(p.tokenCurrentPlayMsg, 2) << c.time << " from " << c.startCount;
    EXPECT_EQ(p.cntTimeElapse, 0);
    EXPECT_EQ(p.xpos, 560);
  }
}

TEST_F(Playback, UnusableRowsTakeOneTickEachWithTheirCanvasShownAndNothingPainted) {
  SetRow(0, Scrolls("", "Fast", "Small"));             // enabled but empty
  SetRow(1, Scrolls("TEXT", "Fast", "Small", false));  // text but not enabled
  Preview& p = PressPreview();
  p.txtImageW = 123;
  for (int t = 1; t <= 16; ++t) {
    const int k = p.tokenCurrentPlayMsg;
    Tick(p);
    EXPECT_EQ(VisibleCanvas(p), k);
    EXPECT_EQ(p.tokenCurrentPlayMsg, k % 8 + 1);
  }
  EXPECT_EQ(p.txtImageW, 123) << "nothing is painted for an unusable row";
  EXPECT_EQ(p.xpos, 560);
}

TEST_F(Playback, OnlyTheLastRowUsablePlaysAfterSevenSkips) {
  SetRow(7, Holds("A", "1 sec", "Big"));
  Preview& p = PressPreview();
  Tick(p, 7);
  EXPECT_EQ(p.tokenCurrentPlayMsg, 8);
  EXPECT_EQ(p.cntTimeElapse, 0);
  Tick(p);
  EXPECT_EQ(p.cntTimeElapse, 1);
  EXPECT_EQ(VisibleCanvas(p), 8);
  EXPECT_EQ(p.xpos, 210);
}

TEST_F(Playback, UnknownTextsKeepTheMessageInViewAndStill) {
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
    SetRowTexts(0, "HELLO", c.effect, c.speed, c.time, "Small");
    Preview& p = FreshPreview();
    p.xpos = 300;
    p.cntTimeElapse = 7;
    p.xspeed = 3;
    for (int t = 0; t < 50; ++t) {
      Tick(p);
      ASSERT_EQ(p.tokenCurrentPlayMsg, 1) << c.effect << "/" << c.speed << "/" << c.time;
      ASSERT_EQ(VisibleCanvas(p), 1);
    }
    // Only the paint moves it: a Hold row is centred whatever its time text.
    EXPECT_EQ(p.xpos, String(c.effect) == "Hold" ? 80 : 300) << c.effect;
    EXPECT_EQ(p.cntTimeElapse, 7);
    EXPECT_EQ(p.xspeed, 3);
  }
}

TEST_F(Playback, ShorterTimeEndsACountedHoldOnTheNextTick) {
  SetRow(0, Holds("AB", "9 sec", "Big"));
  Preview& p = PressPreview();
  Tick(p, 30);
  EXPECT_EQ(p.cntTimeElapse, 30);
  SetRow(0, {.time = "1 sec"});
  Tick(p);
  EXPECT_EQ(p.tokenCurrentPlayMsg, 2);
  EXPECT_EQ(VisibleCanvas(p), 0);
}

TEST_F(Playback, UncheckedDuringScrollSkipsWithoutResettingXpos) {
  SetRow(0, Scrolls("HELLO"));
  SetRow(1, Scrolls("NEXT"));
  Preview& p = PressPreview();
  Tick(p, 10);
  EXPECT_EQ(p.xpos, 400);
  w.Chk_Msg(0).SetState(0);
  Tick(p);
  EXPECT_EQ(p.tokenCurrentPlayMsg, 2);
  EXPECT_EQ(p.xpos, 400);
  Tick(p);  // message 2 goes on from there, not from 560
  EXPECT_EQ(p.xpos, 384);
  EXPECT_EQ(VisibleCanvas(p), 2);
}

TEST_F(Playback, HoldSwitchedToScrollScrollsOnFromTheCentreAndKeepsTheCount) {
  SetRow(0, Holds("HI", "5 sec"));
  Preview& p = PressPreview();
  Tick(p, 12);
  EXPECT_EQ(p.xpos, 200);
  SetRow(0, {.effect = "Scroll", .speed = "Medium"});
  Tick(p);
  EXPECT_EQ(p.xpos, 192);
  EXPECT_EQ(p.cntTimeElapse, 12);
  // The count stays for the next Hold, which then ends early.
  SetRow(0, {.effect = "Hold", .time = "1 sec"});
  EXPECT_EQ(TicksOfCurrentMessage(p), 9);
}

TEST_F(Playback, FontChangeDuringScrollChangesTheEndFromTheNextPaint) {
  SetRow(0, Scrolls("HELLO", "Fast", "Big"));
  Preview& p = PressPreview();
  Tick(p, 45);
  EXPECT_EQ(p.xpos, 560 - 16 * 45);
  EXPECT_EQ(p.txtImageW, 700);
  SetRow(0, {.font = "Small"});
  // From here the end test uses 400: 560 - 16 * 61 = -416 < -400 ends it on tick 62 in all.
  EXPECT_EQ(TicksOfCurrentMessage(p), 62 - 45);
}

TEST_F(Playback, UnknownFontScrollsInvisiblyWithTheWidthLeftBefore) {
  SetRowTexts(0, "HELLO", "Scroll", "Fast", "1 sec", "Huge");
  Preview& p = PressPreview();
  p.txtImageW = 160;
  // Never painted, so 160 decides: 560 - 16 * 46 = -176 < -160 on tick 47.
  EXPECT_EQ(TicksOfCurrentMessage(p), 47);
  EXPECT_EQ(p.txtImageW, 160);
}

}  // namespace
}  // namespace preview::testing
