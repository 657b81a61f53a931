// The save offered when the main window closes, by its close box, File > Quit or Exit.
#include <QWidget>

#include "MainFixture.h"
#include "gui/Application.h"

namespace {

namespace fs = std::filesystem;
const char* const kQuestion = "Save to file before Exit?";

class SaveBeforeExit : public MainFixture {
 protected:
  static bool MainIsOpen() { return Window::_GetImplicitWindow("Main.Main") != nullptr; }
  int Questions() const {
    int n = 0;
    for (const auto& r : requests)
      if (r.kind == DialogRequest::Kind::Message && r.text == kQuestion) {
        EXPECT_EQ(r.title, "Tarrowick Display Editor");
        EXPECT_EQ(r.buttons, kMsgYesNo);
        ++n;
      }
    return n;
  }
  // An edit that leaves the rows as they were but marks them unsaved.
  void TouchRows() {
    int state = w.Chk_Msg(6).State();
    w.Chk_Msg(6).SetState(1 - state);
    w.Chk_Msg(6).SetState(state);
    ASSERT_FALSE(w.flag_saved);
  }
};

TEST_F(SaveBeforeExit, AsksOnlyWhileUnsavedRowsHoldText) {
  struct Case {
    const char* name;
    bool touched;  // an edit after the last save or open
    const char* text;
    bool enabled;
    int questions;
  };
  for (const Case& c :
       {Case{"saved, with text", false, "HI", true, 0}, Case{"unsaved, no text", true, "", true, 0},
        Case{"unsaved, text in an unchecked row", true, "HI", false, 1},
        Case{"unsaved, a blank", true, " ", true, 1}}) {
    SCOPED_TRACE(c.name);
    Main& main = Main::Instance();
    main.USBnotificationTimer().SetMode(Timer::ModeOff);
    main.Txt_Msg(4).SetText(c.text);
    main.Chk_Msg(4).SetState(c.enabled ? 1 : 0);
    main.flag_saved = !c.touched;
    requests.clear();
    buttons = {kMsgResultNo};

    EXPECT_FALSE(main.Event_CancelClose(false));

    EXPECT_EQ(Questions(), c.questions);
    EXPECT_EQ(FileDialogs(DialogRequest::Kind::SaveFile), 0);  // No writes nothing
    EXPECT_TRUE(main.flag_saved);
    main.Close();
    EXPECT_FALSE(MainIsOpen());
  }
}

TEST_F(SaveBeforeExit, YesWritesWhatFileSaveWritesAndCloses) {
  SetRow(0, {"BUY 2|GET 1", kScroll, 0, 2, 1, 1});
  SetRow(3, {"ABCD", kHold, 8, 2, 1, 1});
  paths.push_back((dir / "by-save.qmx").string());
  w._FileSave_Action();
  TouchRows();
  buttons = {kMsgResultYes};
  paths.push_back((dir / "at-close.qmx").string());

  w._ContentArea()->window()->close();  // the close box

  EXPECT_FALSE(MainIsOpen());
  EXPECT_EQ(Questions(), 1);
  EXPECT_EQ(testfiles::ReadBytes(dir / "at-close.qmx"), testfiles::ReadBytes(dir / "by-save.qmx"));
  EXPECT_EQ(Messages(), std::vector<String>{kQuestion});
}

// Whichever way the window goes, a failed write is reported once and the window still
// closes; the question never comes twice.
TEST_F(SaveBeforeExit, FailedWriteIsReportedOnceAndTheWindowStillCloses) {
  struct Way {
    const char* name;
    std::function<void(Main&)> close;
  };
  for (const Way& way : {
           Way{"close box", [](Main& m) { m._ContentArea()->window()->close(); }},
           Way{"File > Quit", [](Main& m) { m.FileQuit()->Action(&m); }},
           Way{"Exit button", [](Main& m) { m.Btn_Exit().Push(); }},
       }) {
    SCOPED_TRACE(way.name);
    Main& main = Main::Instance();
    main.USBnotificationTimer().SetMode(Timer::ModeOff);
    main.Txt_Msg(2).SetText("SALE");
    main.Chk_Msg(2).SetState(1);
    ASSERT_FALSE(main.flag_saved);
    requests.clear();
    buttons = {kMsgResultYes};
    paths.push_back((dir / "no-such-folder" / "m.qmx").string());

    way.close(main);

    EXPECT_FALSE(MainIsOpen());
    EXPECT_EQ(Messages(), (std::vector<String>{kQuestion, "Save file Faild!"}));
    EXPECT_TRUE(dir.Entries().empty());
  }
}

TEST_F(SaveBeforeExit, CancelledDialogLetsTheWindowCloseUnsaved) {
  w.Txt_Msg(0).SetText("LOST");
  w.Chk_Msg(0).SetState(1);
  buttons = {kMsgResultYes};
  paths.push_back("");
  Quit(0);
  EXPECT_FALSE(MainIsOpen());
  EXPECT_EQ(Messages(), std::vector<String>{kQuestion});
  EXPECT_TRUE(dir.Entries().empty());
}

}  // namespace
