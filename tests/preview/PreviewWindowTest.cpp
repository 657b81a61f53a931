// The preview window: its life, Start/Stop and Close, the tick on real canvases and the paints.
#include <QApplication>

#include "PreviewFixture.h"
#include "preview/PictureResources.h"

namespace preview::testing {
namespace {

// The error text that Start/Stop shows in red when no row has both its box ticked and some text;
// it is compared whole, so any change to the wording must be made here too.
constexpr const char* kNoMessage = "Please enter at least ONE message.";

class PreviewWindow : public PreviewFixture {
 public:
  // The state of a stopped window, used both for a new window and after Stop: caption Start, timer
  // mode 0, no canvas shown, token 1, xpos 560 (the canvas width, so the picture starts just past
  // the right edge) and count 0.
  static void ExpectStopped(Preview& p) {
    EXPECT_EQ(p.Btn_Start_Stop().Caption(), "Start");
    EXPECT_EQ(p.Timer1().Mode(), 0);
    EXPECT_EQ(VisibleCanvas(p), 0);
    EXPECT_EQ(p.tokenCurrentPlayMsg, 1);
    EXPECT_EQ(p.xpos, 560);
    EXPECT_EQ(p.cntTimeElapse, 0);
  }
};

TEST_F(PreviewWindow, NewWindowIsStoppedWithItsDesign) {
  Preview& p = PressPreview();
  ExpectStopped(p);
  EXPECT_EQ(p.ypos, 0);
  EXPECT_EQ(p.Title(), "Preview Your Message");
  EXPECT_EQ(p.Width(), 605);
  EXPECT_EQ(p.Height(), 390);
  EXPECT_FALSE(p.Resizeable());
  EXPECT_TRUE(p.Visible());
  EXPECT_EQ(p.Timer1().Period(), 40);
  EXPECT_EQ(p.Lbl_PreviewError().Text(), "");
  EXPECT_EQ(p.Btn_Close().Caption(), "Close");
  EXPECT_EQ(p.Backdrop(), sign_body_3());
  for (int n = 1; n <= 8; ++n) {
    Canvas& c = p.MessageCanvas(n);
    // All eight canvases share one backdrop picture and the same 560×140 area at (20, 80), so only
    // their visibility decides which one is seen.
    EXPECT_EQ(c.Backdrop(), background()) << "one shared picture";
    EXPECT_EQ(c.Left(), 20);
    EXPECT_EQ(c.Top(), 80);
    EXPECT_EQ(c.Width(), 560);
    EXPECT_EQ(c.Height(), 140);
  }
  // The equality above would also hold if both pictures were null; this checks that the artwork
  // was actually loaded.
  EXPECT_TRUE(p.Backdrop()) << "the resource folder has the artwork";
}

TEST_F(PreviewWindow, StartIsRefusedWithoutAUsableRow) {
  // Each setup leaves the rest of the rows empty and unticked, so none of the three has a row with
  // both text and a ticked box.
  const std::vector<std::vector<RowSetup>> setups = {
      {},                                          // every row empty
      {Scrolls("HELLO", "Fast", "Small", false)},  // text, box cleared
      {Scrolls("", "Fast", "Small")},              // box checked, no text
  };
  for (const auto& rows : setups) {
    for (int r = 0; r < 8; ++r)
      SetRow(r, r < int(rows.size()) ? rows[r] : Scrolls("", "Fast", "Small", false));
    Preview& p = PressPreview();
    p.Btn_Start_Stop().Push();
    EXPECT_EQ(p.Lbl_PreviewError().Text(), kNoMessage);
    EXPECT_EQ(p.Lbl_PreviewError().TextColor(), 0xFF0000u);
    ExpectStopped(p);
    p.Close();
  }
}

// A single space counts as text, even in row 8 alone; the second press also clears the error left
// by the first.
TEST_F(PreviewWindow, AnyUsableRowStartsEvenASpaceInTheLastRow) {
  Preview& p = PressPreview();
  p.Btn_Start_Stop().Push();
  EXPECT_EQ(p.Lbl_PreviewError().Text(), kNoMessage);
  SetRow(7, Scrolls(" "));
  p.Btn_Start_Stop().Push();
  EXPECT_EQ(p.Lbl_PreviewError().Text(), "");
  EXPECT_EQ(p.Btn_Start_Stop().Caption(), "Stop");
  EXPECT_EQ(p.Timer1().Mode(), 2);
  // Start only sets the caption and the timer (mode 2); the first canvas appears only with the
  // first tick.
  EXPECT_EQ(VisibleCanvas(p), 0) << "Start sets nothing but the timer";
}

// Stop also checks the rows: with the only usable row unticked, it is refused and the timer keeps
// running, leaving xpos at 560 − 3 × 16 = 512. Re-ticking the row lets Stop through, and Stop
// resets the whole playback.
TEST_F(PreviewWindow, StopIsRefusedWhileNoRowIsUsable) {
  SetRow(0, Scrolls("HELLO"));
  Preview& p = PressPreview();
  p.Btn_Start_Stop().Push();
  Tick(p, 3);
  w.Chk_Msg(0).SetState(0);
  p.Btn_Start_Stop().Push();
  EXPECT_EQ(p.Lbl_PreviewError().Text(), kNoMessage);
  EXPECT_EQ(p.Btn_Start_Stop().Caption(), "Stop");
  EXPECT_EQ(p.Timer1().Mode(), 2);
  EXPECT_EQ(p.xpos, 560 - 3 * 16);

  w.Chk_Msg(0).SetState(1);
  p.Btn_Start_Stop().Push();
  EXPECT_EQ(p.Lbl_PreviewError().Text(), "");
  ExpectStopped(p);
}

TEST_F(PreviewWindow, StopMidScrollOrMidHoldRestartsFromTheTop) {
  SetRow(0, Scrolls("HELLO"));
  SetRow(1, Holds("HI", "1 sec"));
  Preview& p = PressPreview();
  p.Btn_Start_Stop().Push();
  Tick(p, 10);
  EXPECT_EQ(VisibleCanvas(p), 1);
  p.Btn_Start_Stop().Push();
  ExpectStopped(p);

  p.Btn_Start_Stop().Push();
  // HELLO in Small at Fast ends on tick 62 (560 − 16 × 61 = −416 passes −400), so five more ticks
  // are counted on the Hold.
  Tick(p, 62 + 5);  // message 1 whole, then 5 ticks of the Hold
  EXPECT_EQ(p.tokenCurrentPlayMsg, 2);
  EXPECT_EQ(p.cntTimeElapse, 5);
  p.Btn_Start_Stop().Push();
  ExpectStopped(p);
  p.Btn_Start_Stop().Push();
  Tick(p, 62);
  // After a restart the count starts again from 0: 20 counted ticks plus the tick that ends the
  // Hold gives 21.
  int holdTicks = 0;
  while (p.tokenCurrentPlayMsg == 2 && holdTicks < 100) {
    Tick(p);
    ++holdTicks;
  }
  EXPECT_EQ(holdTicks, 21) << "the Hold after a restart is shown for its full time";
}

TEST_F(PreviewWindow, TickShowsOnlyTheCurrentCanvasAndHidesItWhenAHoldEnds) {
  // Rows 1 and 2 are empty, so each takes one tick with its canvas shown; the Hold starts on tick
  // 3. Big "AB" is two 140-pixel cells (280 wide), centred at (560 − 280) / 2 = 140.
  SetRow(2, Holds("AB", "1 sec", "Big"));
  Preview& p = PressPreview();
  p.Btn_Start_Stop().Push();
  Tick(p);
  EXPECT_EQ(VisibleCanvas(p), 1);
  Tick(p);
  EXPECT_EQ(VisibleCanvas(p), 2);
  Tick(p);
  EXPECT_EQ(VisibleCanvas(p), 3);
  EXPECT_EQ(p.txtImageW, 280) << "the canvas was painted";
  EXPECT_EQ(p.xpos, 140);
  // One count came on tick 3; 19 more reach 20, and the 20th tick here ends the Hold, hiding its
  // canvas and resetting xpos for message 4.
  Tick(p, 20);
  EXPECT_EQ(VisibleCanvas(p), 0);
  EXPECT_EQ(p.tokenCurrentPlayMsg, 4);
  EXPECT_EQ(p.xpos, 560);
}

TEST_F(PreviewWindow, TickWithATokenOutOfRangeTouchesNoCanvas) {
  SetRow(0, Scrolls("HELLO"));
  Preview& p = PressPreview();
  p.Canvas3().SetVisible(true);
  // Tokens 0 and 9 name no message, so the tick leaves the hand-shown canvas 3, xpos and the token
  // as they were.
  for (int token : {0, 9}) {
    p.tokenCurrentPlayMsg = token;
    Tick(p);
    EXPECT_EQ(VisibleCanvas(p), 3);
    EXPECT_EQ(p.xpos, 560);
    EXPECT_EQ(p.tokenCurrentPlayMsg, token);
  }
}

// The row's controls are read again on each tick: after two Fast ticks xpos is 528, a switch to
// Slow moves it only 4 more and sets xspeed, and an emptied text skips to message 2 on the next
// tick.
TEST_F(PreviewWindow, EditsInTheMainWindowShowAtTheNextTick) {
  SetRow(0, Scrolls("HELLO"));
  Preview& p = PressPreview();
  p.Btn_Start_Stop().Push();
  Tick(p, 2);
  EXPECT_EQ(p.xpos, 528);
  SetRow(0, {.speed = "Slow"});
  Tick(p);
  EXPECT_EQ(p.xpos, 524);
  EXPECT_EQ(p.xspeed, 4);
  w.Txt_Msg(0).SetText("");
  Tick(p);
  EXPECT_EQ(p.tokenCurrentPlayMsg, 2);
}

TEST_F(PreviewWindow, CloseWhilePlayingThenPreviewGivesAFreshWindow) {
  SetRow(0, Scrolls("HELLO"));
  Preview& first = PressPreview();
  first.Btn_Start_Stop().Push();
  Tick(first, 5);
  first.Btn_Start_Stop().Push();  // stop and start again, so the window holds some state
  first.Btn_Start_Stop().Push();
  Tick(first, 5);
  // Changing the token by hand gives the closed window state that a reused window would show.
  first.tokenCurrentPlayMsg = 4;
  first.Btn_Close().Push();
  EXPECT_EQ(OpenPreviewWindow(), nullptr);
  // The new window must start stopped with no error text, and only one preview window may exist.
  QApplication::processEvents();  // the closed window is destroyed

  Preview& second = PressPreview();
  ExpectStopped(second);
  EXPECT_EQ(second.Lbl_PreviewError().Text(), "");
  EXPECT_EQ(PreviewWindowCount(), 1);
}

// A second press returns the same window untouched, still playing, with xpos at 560 − 4 × 16 =
// 496.
TEST_F(PreviewWindow, PreviewPressedAgainShowsTheSameWindowStillPlaying) {
  SetRow(0, Scrolls("HELLO"));
  Preview& p = PressPreview();
  p.Btn_Start_Stop().Push();
  Tick(p, 4);
  Preview& again = PressPreview();
  EXPECT_EQ(&again, &p);
  EXPECT_EQ(PreviewWindowCount(), 1);
  EXPECT_EQ(p.Btn_Start_Stop().Caption(), "Stop");
  EXPECT_EQ(p.Timer1().Mode(), 2);
  EXPECT_EQ(p.xpos, 560 - 4 * 16);
}

// With the main window gone, Start reads the rows through a main window built on the spot, whose
// rows are all empty, so Start is refused.
TEST_F(PreviewWindow, RowsAreReadFromANewMainWindowWhenTheOldOneHasGone) {
  SetRow(0, Scrolls("HELLO"));
  Preview& p = PressPreview();
  Main& old = Main::Instance();
  old.flag_saved = true;  // nothing to ask about on the way out
  old.Close();
  EXPECT_EQ(Window::_GetImplicitWindow("Main.Main"), nullptr);
  p.Btn_Start_Stop().Push();  // reads the rows of a main window built now, all empty
  EXPECT_NE(Window::_GetImplicitWindow("Main.Main"), nullptr);
  EXPECT_EQ(p.Lbl_PreviewError().Text(), kNoMessage);
}

// A Hold paint sets txtImageW to the composed width and xpos to (560 − width) / 2, drawing only
// inside that span. Big cells are 140 each (ABC: 420, centred at 70); Small cells differ per
// glyph, e.g. M alone is 100 wide (centred at 230).
TEST_F(PreviewWindow, HoldPaintCentresTheComposedPicture) {
  struct Case {
    RowSetup row;
    int width;
    int xpos;
  };
  const Case cases[] = {
      {Holds("SALE", "1 sec", "Big"), 560, 0},      {Holds("OPEN", "1 sec", "Small"), 320, 120},
      {Holds("A", "1 sec", "Big"), 140, 210},       {Holds("AB", "1 sec", "Big"), 280, 140},
      {Holds("ABC", "1 sec", "Big"), 420, 70},      {Holds("M", "1 sec", "Small"), 100, 230},
      {Holds("ABCDEFG", "1 sec", "Small"), 560, 0}, {Holds("MW@*&", "1 sec", "Small"), 500, 30},
  };
  for (const auto& c : cases) {
    SetRow(4, c.row);
    Preview& p = PressPreview();
    auto drawn = PaintCanvas(p, 5);
    EXPECT_EQ(p.txtImageW, c.width) << *c.row.text;
    EXPECT_EQ(p.xpos, c.xpos) << *c.row.text;
    EXPECT_FALSE(AnythingDrawn(*drawn, QRect(0, 0, c.xpos, 140))) << *c.row.text;
    EXPECT_TRUE(AnythingDrawn(*drawn, QRect(c.xpos, 0, c.width, 140))) << *c.row.text;
    EXPECT_FALSE(AnythingDrawn(*drawn, QRect(c.xpos + c.width, 0, 560, 140))) << *c.row.text;
  }
  // The window from the last case is reused; painting again with row 5 set to OPEN checks where
  // each glyph lands: O at 120, P at 200, N at 360.
  Preview& p = *OpenPreviewWindow();
  SetRow(4, Holds("OPEN", "1 sec", "Small"));
  auto drawn = PaintCanvas(p, 5);
  EXPECT_TRUE(ShowsGlyph(*drawn, 120, 0, s79()));
  EXPECT_TRUE(ShowsGlyph(*drawn, 200, 0, s80()));
  EXPECT_TRUE(ShowsGlyph(*drawn, 360, 0, s78()));
}

// Five Big cells make 700 pixels, wider than the 560 display, so centring gives (560 − 700) / 2 =
// −70 and both edge columns are drawn.
TEST_F(PreviewWindow, BigHoldWiderThanTheDisplayIsCutAtBothEnds) {
  SetRow(0, Holds("HELLO", "1 sec", "Big"));
  Preview& p = PressPreview();
  auto drawn = PaintCanvas(p, 1);
  EXPECT_EQ(p.txtImageW, 700);
  EXPECT_EQ(p.xpos, -70);
  EXPECT_TRUE(AnythingDrawn(*drawn, QRect(0, 0, 1, 140)));
  EXPECT_TRUE(AnythingDrawn(*drawn, QRect(559, 0, 1, 140)));
}

TEST_F(PreviewWindow, ScrollPaintDrawsAtXposAndLeavesIt) {
  SetRow(1, Scrolls("HI", "Fast", "Big"));
  Preview& p = PressPreview();
  auto atStart = PaintCanvas(p, 2);
  EXPECT_EQ(p.xpos, 560);
  EXPECT_EQ(p.txtImageW, 280);
  EXPECT_FALSE(AnythingDrawn(*atStart, QRect(0, 0, 560, 140)));
  p.xpos = 100;
  auto moved = PaintCanvas(p, 2);
  EXPECT_EQ(p.xpos, 100);
  EXPECT_TRUE(ShowsGlyph(*moved, 100, 0, b72()));
  EXPECT_TRUE(ShowsGlyph(*moved, 240, 0, b73()));
  EXPECT_FALSE(AnythingDrawn(*moved, QRect(0, 0, 100, 140)));
}

TEST_F(PreviewWindow, TheLastGlyphOfAnOverlongRowStopsAtTheCut) {
  // The picture is cut at 32767 pixels; the last cell starts inside it and reaches beyond.
  // Scrolled so that this cell starts at x = 60 on the canvas, the glyph shows up to the cut
  // and nothing shows from there on.
  struct Case {
    const char* font;
    char ch;
    int lastCell;  // where the last cell starts in the message picture
    int cut;       // where the cut falls on the canvas
    rt::Ref<Picture> glyph;
  };
  // The Big A cell starts at 32760, so 7 columns are left before 32767 and the cut falls at 60 + 7
  // = 67; the Small W cell starts at 32700, leaving 67 columns, so the cut falls at 127.
  const Case cases[] = {{"Big", 'A', 32760, 67, b65()}, {"Small", 'W', 32700, 127, s87()}};
  for (const auto& c : cases) {
    SetRow(0, Scrolls(String(400, c.ch), "Fast", c.font));
    Preview& p = PressPreview();
    // This offset puts the start of the last cell at canvas x 60.
    p.xpos = 60 - c.lastCell;
    auto drawn = PaintCanvas(p, 1);
    // 400 glyphs need more than 32767 pixels, so the width reported is the cut.
    EXPECT_EQ(p.txtImageW, 32767) << c.font;
    // Compares only the cut − 60 columns that fit before the cut: 7 for Big, 67 for Small.
    const auto part = [&](const QImage& image, int x) {
      return image.copy(x, 0, c.cut - 60, 140).convertToFormat(QImage::Format_RGB32);
    };
    EXPECT_EQ(part(drawn->NativeImage(), 60), part(c.glyph->NativeImage(), 0))
        << c.font << ": the last glyph shows up to the cut";
    EXPECT_FALSE(AnythingDrawn(*drawn, QRect(c.cut, 0, 560 - c.cut, 140)))
        << c.font << ": something is drawn past the cut";
  }
}

// An unticked row and an empty one are both unusable: the paint draws nothing and leaves the
// values set by hand (123 and 45) as they were.
TEST_F(PreviewWindow, UnusableRowPaintsNothingAndWritesNothing) {
  const RowSetup rows[] = {
      Holds("HELLO", "1 sec", "Big", false),
      Holds("", "1 sec", "Big"),
  };
  for (const auto& row : rows) {
    SetRow(6, row);
    Preview& p = PressPreview();
    p.txtImageW = 123;
    p.xpos = 45;
    auto drawn = PaintCanvas(p, 7);
    EXPECT_FALSE(AnythingDrawn(*drawn, QRect(0, 0, 560, 140)));
    EXPECT_EQ(p.txtImageW, 123);
    EXPECT_EQ(p.xpos, 45);
  }
}

// Small glyphs differ in width: M 100, A 80 and W 100 give 280, with each glyph starting where the
// one before it ends.
TEST_F(PreviewWindow, MessagePicturesPutEachGlyphInItsCell) {
  auto maw = Preview::makeMsgImageSmallFont("MAW");
  EXPECT_EQ(maw->Width(), 280);
  EXPECT_EQ(maw->Height(), 140);
  EXPECT_TRUE(ShowsGlyph(*maw, 0, 0, s77()));
  EXPECT_TRUE(ShowsGlyph(*maw, 100, 0, s65()));
  EXPECT_TRUE(ShowsGlyph(*maw, 180, 0, s87()));

  // The lower-case m is drawn as M (100) and the space takes 80 before A, giving 260.
  auto lower = Preview::makeMsgImageSmallFont("m a");
  EXPECT_EQ(lower->Width(), 260);
  EXPECT_TRUE(ShowsGlyph(*lower, 0, 0, s77())) << "a lower-case letter shows its capital";
  EXPECT_TRUE(ShowsGlyph(*lower, 100, 0, s32()));
  EXPECT_TRUE(ShowsGlyph(*lower, 180, 0, s65()));

  // 25 Big cells of 140 give 3500, with the last W starting at 24 × 140 = 3360.
  auto heavy = Preview::makeMsgImageBigFont(String(25, 'W'));
  EXPECT_EQ(heavy->Width(), 3500);
  EXPECT_TRUE(ShowsGlyph(*heavy, 3360, 0, b87()));

  // No glyph: the cell keeps its width and stays empty.
  auto odd = Preview::makeMsgImageBigFont(
      "A[\xC3\x89"
      "B");
  // Four Big cells give 560: A at 0 and B at 420, while the two cells between them, from 140 to
  // 420, stay blank.
  EXPECT_EQ(odd->Width(), 560);
  EXPECT_TRUE(ShowsGlyph(*odd, 0, 0, b65()));
  EXPECT_FALSE(AnythingDrawn(*odd, QRect(140, 0, 280, 140)));
  EXPECT_TRUE(ShowsGlyph(*odd, 420, 0, b66()));
}

}  // namespace
}  // namespace preview::testing
