// The row popups and enable box of a real main window, and the frame built from its rows.
#include "MainWindowFixture.h"
#include "sign/MainRows.h"

namespace {

using RowPopups = MainWindowFixture;

// Row 5's speed popup is set to 2 before Hold disables it, so the test can show that a disabled
// popup keeps its index; likewise, time keeps 6 once Scroll disables it.
TEST_F(RowPopups, TheEffectEnablesTimeOrSpeedAndTheDisabledPopupKeepsItsRow) {
  PopupMenu& time = w.ComboBox_DispTime(5);
  PopupMenu& speed = w.ComboBox_ScrollSpd(5);
  speed.SetListIndex(2);
  w.ComboBox_DispEff(5).SetListIndex(kHold);
  EXPECT_TRUE(time.Enabled());
  EXPECT_FALSE(speed.Enabled());
  EXPECT_EQ(speed.ListIndex(), 2);
  time.SetListIndex(6);
  w.ComboBox_DispEff(5).SetListIndex(kScroll);
  EXPECT_FALSE(time.Enabled());
  EXPECT_TRUE(speed.Enabled());
  EXPECT_EQ(time.ListIndex(), 6);
  // No row selected: both stay as they are.
  w.ComboBox_DispEff(5).SetListIndex(-1);
  EXPECT_FALSE(time.Enabled());
  EXPECT_TRUE(speed.Enabled());
  // Other rows are not touched.
  EXPECT_TRUE(w.ComboBox_ScrollSpd(4).Enabled());
}

// Twenty letters fit Scroll's 25 in either font; Hold in the big font cuts them to four, and a
// later switch back to Scroll does not restore the cut text.
TEST_F(RowPopups, EffectAndFontCutTheTextToFourTwentyFiveOrSeven) {
  TextField& t = w.Txt_Msg(1);
  t.SetText("ABCDEFGHIJKLMNOPQRST");
  w.ComboBox_FontSize(1).SetListIndex(kBig);
  EXPECT_EQ(t.Text(), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(t.LimitText(), 25);
  w.ComboBox_DispEff(1).SetListIndex(kHold);
  EXPECT_EQ(t.Text(), "ABCD");
  EXPECT_EQ(t.LimitText(), 4);
  w.ComboBox_DispEff(1).SetListIndex(kScroll);
  EXPECT_EQ(t.Text(), "ABCD");
  EXPECT_EQ(t.LimitText(), 25);

  t.SetText("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
  w.ComboBox_FontSize(1).SetListIndex(kSmall);
  EXPECT_EQ(t.Text(), "ABCDEFGHIJKLMNOPQRSTUVWXY");

  // Hold in the small font cuts to seven only, and keeps seven under a limit of 6 or 5.
  t.SetText("MABCDEFGHI");
  // Ten characters cut to seven, "MABCDEF"; the M is wide, so the limit becomes 6, yet the text
  // keeps all seven.
  w.ComboBox_DispEff(1).SetListIndex(kHold);
  EXPECT_EQ(t.Text(), "MABCDEF");
  EXPECT_EQ(t.LimitText(), 6);
  t.SetText("MWMWM@*&");
  // Big cuts the eight characters to four; going back to Small does not lengthen them again.
  w.ComboBox_FontSize(1).SetListIndex(kBig);
  w.ComboBox_FontSize(1).SetListIndex(kSmall);
  EXPECT_EQ(t.Text(), "MWMW");
  t.SetText("MWMWM@*&");
  // Scroll's 25 cuts nothing; Hold then cuts to seven, and five wide characters give a limit of 5.
  w.ComboBox_DispEff(1).SetListIndex(kScroll);
  w.ComboBox_DispEff(1).SetListIndex(kHold);
  EXPECT_EQ(t.Text(), "MWMWM@*");
  EXPECT_EQ(t.LimitText(), 5);
}

TEST_F(RowPopups, AnEffectOrFontChangeEmptiesTheErrorLine) {
  w.Lbl_ErrMsg().SetText("The key, 'Esc', is not supported!");
  w.ComboBox_FontSize(0).SetListIndex(kBig);
  EXPECT_EQ(w.Lbl_ErrMsg().Text(), "");
}

TEST_F(RowPopups, EveryChangeMarksTheSetEditedAndTakesDownAFilePath) {
  const std::function<void(Main&)> changes[] = {
      [](Main& m) { m.ComboBox_DispEff(7).SetListIndex(kHold); },
      [](Main& m) { m.ComboBox_DispTime(7).SetListIndex(3); },
      [](Main& m) { m.ComboBox_ScrollSpd(7).SetListIndex(1); },
      [](Main& m) { m.ComboBox_FontSize(7).SetListIndex(kBig); },
      [](Main& m) { m.Chk_Msg(7).SetState(1); },
  };
  // n tags each failure with the index of the change that caused it.
  int n = 0;
  for (const auto& change : changes) {
    w.flag_saved = true;
    w.Lbl_FileName().SetText("File Opened: /tmp/a.qmx");
    w.Txt_Msg(7).SetText("KEEP");
    change(w);
    EXPECT_FALSE(w.flag_saved) << n;
    EXPECT_EQ(w.Lbl_FileName().Text(), "File Opened: ") << n;
    EXPECT_EQ(w.Txt_Msg(7).Text(), "KEEP") << n;
    ++n;
  }
  // Fourteen characters are not a path: the line is left as it is.
  w.Lbl_FileName().SetText("File Opened: X");
  w.ComboBox_ScrollSpd(7).SetListIndex(2);
  EXPECT_EQ(w.Lbl_FileName().Text(), "File Opened: X");
}

TEST_F(RowPopups, AUserClickOnTheEnableBoxMarksTheSetEdited) {
  // A real mouse click, not SetState, so the user's path through the box is what gets tested.
  QTest::mouseClick(w.Chk_Msg(3).NativeWidget(), Qt::LeftButton);
  EXPECT_EQ(w.Chk_Msg(3).State(), 1);
  EXPECT_FALSE(w.flag_saved);
}

TEST_F(RowPopups, TheRowReaderTakesEachControlOfItsOwnRow) {
  // The fields are positional: text, effect, time, speed, font, state. The expected row keeps both
  // each popup's index and its shown text.
  SetRow(4, {"SALE", kHold, 4, 2, kBig, 1});
  sign::MessageRow sale;
  sale.text = "SALE";
  sale.effect = "Hold";
  sale.timeText = "5 sec";
  sale.timeIndex = 4;
  sale.speedText = "Slow";
  sale.speedIndex = 2;
  sale.font = "Big";
  sale.fontIndex = 1;
  sale.state = 1;

  const sign::MessageRows rows = sign::ReadMessageRows(w);
  EXPECT_EQ(rows[4], sale);
  // Rows 3 and 5 equal a default row, so nothing from row 4 leaks into its neighbours.
  EXPECT_EQ(rows[3], sign::MessageRow{});  // the row as the window creates it
  EXPECT_EQ(rows[5], sign::MessageRow{});
}

TEST_F(RowPopups, TheFrameIsBuiltFromTheRowsAsTheyStand) {
  EXPECT_EQ(w.build_protocol(), String("\x02\x31\x4D\x04\x78"));
  SetRow(0, {.text = "OPEN", .effect = kHold, .time = 2, .font = kBig, .state = 1});
  SetRow(2, {.text = "WELCOME", .speed = 1, .state = 1});
  SetRow(5, {.text = "OFF"});  // text, but not enabled
  // The length is given explicitly because the bytes include zeros, which would end a plain C
  // string early.
  const String expected(
      "\x02\x31\x4D\x01\x30\x33\x33\x05\x42\x32OPEN\x00\x01\x32\x31\x34\x05\x41\x31WELCOME\x00\x04"
      "\x31",
      32);
  EXPECT_EQ(w.build_protocol(), expected);
  // The checksum over the first 31 bytes equals the frame's 32nd and last byte.
  EXPECT_EQ(w.chksum_cal(expected.substr(0, 31)), "\x31");

  // A popup with no row selected.
  w.ComboBox_DispTime(2).SetListIndex(-1);
  // The frame is still built with nothing selected in the time popup, and that byte reads '0'.
  EXPECT_EQ(w.build_protocol()[17], '0');
}

}  // namespace
