// The save offered when the main window closes, by its close box, File > Quit or Exit.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <new>

#include "BlankRowLines.h"
#include "MainWindowFixture.h"
#include "RealDialog.h"
#include "TempFolder.h"
#include "gui/Application.h"
#include "gui/detail/QtMessageBox.h"

namespace {

namespace fs = std::filesystem;
const char* const kQuestion = "Save to file before Exit?";

class SaveBeforeExit : public MainWindowFixture {
 protected:
  static bool MainIsOpen() { return Window::_GetImplicitWindow("Main.Main") != nullptr; }
  int Questions() const {
    int n = 0;
    for (const auto& r : dialogs.requests)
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

  testfiles::TempFolder dir;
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
    Main& main = OpenMain();
    ::SetRow(main, 4, {.text = c.text, .state = c.enabled ? 1 : 0});
    main.flag_saved = !c.touched;
    dialogs.requests.clear();
    dialogs.buttons = {kMsgResultNo};

    EXPECT_FALSE(main.Event_CancelClose(false));

    EXPECT_EQ(Questions(), c.questions);
    EXPECT_EQ(dialogs.Count(DialogRequest::Kind::SaveFile), 0);  // No writes nothing
    EXPECT_TRUE(main.flag_saved);
    main.Close();
    EXPECT_FALSE(MainIsOpen());
  }
}

// The bytes a close with Yes writes for the rows that FillRows sets.
const std::string kSavedAtClose =
    "1|1 sec|5|2|Scroll|BUY 2|GET 1|1\n"
    "2|1 sec|3|1|Scroll||0\n"
    "3|1 sec|3|1|Scroll||0\n"
    "4|9 sec|5|2|Hold|ABCD|1\n"
    "5|1 sec|3|1|Scroll||0\n"
    "6|1 sec|3|1|Scroll||0\n"
    "7|1 sec|3|1|Scroll||0\n"
    "8|1 sec|3|1|Scroll||0\n";

void FillRows(Main& m) {
  SetRow(m, 0, {.text = "BUY 2|GET 1", .speed = 2, .font = kBig, .state = 1});
  SetRow(m, 3, {"ABCD", kHold, 8, 2, kBig, 1});
}

// Every way of closing, every answer: a save that happens, or No, closes; Esc on the question,
// or a save the user asked for that does not happen, keeps the window as it was, unsaved, so the
// next close asks again.
TEST_F(SaveBeforeExit, ASaveThatDoesNotHappenKeepsTheWindow) {
  struct Way {
    const char* name;
    std::function<void(Main&)> close;
  };
  struct Answer {
    const char* name;
    int button;
    std::string file;  // the save dialog's answer: "" cancels
    bool closes;
    std::vector<String> messages;
  };
  const std::string missing = (dir / "no-such-folder" / "m.qmx").string();
  const std::string saved = (dir / "m.qmx").string();
  for (const Way& way : {
           Way{"close box", [](Main& m) { m.NativeContentArea()->window()->close(); }},
           Way{"File > Quit", [](Main& m) { m.FileQuit()->Action(&m); }},
           Way{"Exit button", [](Main& m) { m.Btn_Exit().Push(); }},
       }) {
    for (const Answer& answer : {
             Answer{"Yes, saved", kMsgResultYes, saved, true, {kQuestion}},
             Answer{"No", kMsgResultNo, "", true, {kQuestion}},
             Answer{"Esc on the question", kMsgResultCancel, "", false, {kQuestion}},
             Answer{"Yes, dialog cancelled", kMsgResultYes, "", false, {kQuestion}},
             Answer{"Yes, save failed",
                    kMsgResultYes,
                    missing,
                    false,
                    {kQuestion, "Save file Faild!"}},
         }) {
      SCOPED_TRACE(std::string(way.name) + ", " + answer.name);
      Main& main = OpenMain();
      FillRows(main);
      ASSERT_FALSE(main.flag_saved);
      dialogs.requests.clear();
      dialogs.buttons = {answer.button};
      if (answer.button == kMsgResultYes) dialogs.paths.push_back(answer.file);

      way.close(main);

      EXPECT_EQ(dialogs.Messages(), answer.messages);
      EXPECT_EQ(dialogs.Count(DialogRequest::Kind::SaveFile), answer.button == kMsgResultYes);
      EXPECT_EQ(MainIsOpen(), !answer.closes);
      if (answer.file == saved) {
        EXPECT_EQ(testfiles::ReadBytes(saved), kSavedAtClose);
        std::filesystem::remove(saved);
      }
      EXPECT_TRUE(dir.Entries().empty());
      if (answer.closes) continue;

      EXPECT_FALSE(main.flag_saved);
      EXPECT_EQ(main.Txt_Msg(0).Text(), "BUY 2|GET 1");
      EXPECT_EQ(main.Txt_Msg(3).Text(), "ABCD");
      // Closing again asks again; No lets the window go.
      dialogs.requests.clear();
      dialogs.buttons = {kMsgResultNo};
      way.close(main);
      EXPECT_EQ(dialogs.Messages(), std::vector<String>{kQuestion});
      EXPECT_FALSE(MainIsOpen());
    }
  }
}

// As a user finds it: rows typed, then a save or an open that leaves no file holding them, then
// the window closed by the keys.  Each time the question comes, and stepping back from it keeps
// the rows.
TEST_F(SaveBeforeExit, AfterASaveOrOpenThatLeavesTheRowsInNoFileClosingAsks) {
  struct Case {
    const char* name;
    Qt::Key fileKey;   // Ctrl+S or Ctrl+O
    std::string path;  // the file dialog's answer: "" is Esc
    Qt::Key closeKey;  // Ctrl+Q, or 0 for the close box
    std::vector<String> messages;
  };
  const std::string readOnly = (dir / "ro" / "m.qmx").string();
  fs::create_directory(dir / "ro");
  fs::permissions(dir / "ro", fs::perms(0555));
  for (const Case& c : {
           Case{"Ctrl+S, Esc, close box", Qt::Key_S, "", Qt::Key(0), {kQuestion}},
           Case{"Ctrl+S into a read-only folder, close box",
                Qt::Key_S,
                readOnly,
                Qt::Key(0),
                {"Save file Faild!", kQuestion}},
           Case{"Ctrl+O, Esc, Ctrl+Q", Qt::Key_O, "", Qt::Key_Q, {kQuestion}},
       }) {
    SCOPED_TRACE(c.name);
    Main& main = OpenMain();
    main.flag_saved = true;  // as a new window starts
    ::SetRow(main, 0, {.text = ""});
    QWidget* top = main.NativeContentArea()->window();
    QApplication::setActiveWindow(top);
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    main.Txt_Msg(0).SetFocus();
    QWidget* field = main.Txt_Msg(0).NativeWidget();
    QTest::keyClicks(field, "keepme");
    ASSERT_EQ(main.Txt_Msg(0).Text(), "KEEPME");
    dialogs.requests.clear();
    dialogs.paths = {c.path};
    dialogs.buttons = {kMsgResultOK, kMsgResultCancel};  // then Esc on the question
    {
      testfiles::PermissionsApply asUser;
      QTest::keyClick(field, c.fileKey, Qt::ControlModifier);
    }
    ASSERT_FALSE(dialogs.requests.empty());
    EXPECT_EQ(dialogs.requests[0].kind, c.fileKey == Qt::Key_S ? DialogRequest::Kind::SaveFile
                                                               : DialogRequest::Kind::OpenFile);
    if (c.closeKey)
      QTest::keyClick(field, c.closeKey, Qt::ControlModifier);
    else
      main.NativeContentArea()->window()->close();

    EXPECT_EQ(dialogs.Messages(), c.messages);
    ASSERT_TRUE(MainIsOpen());
    EXPECT_EQ(main.Txt_Msg(0).Text(), "KEEPME");
    EXPECT_FALSE(main.flag_saved);
    dialogs.buttons = {kMsgResultNo};
    main.Close();
    EXPECT_FALSE(MainIsOpen());
  }
}

// A keyboard edit counts as soon as it changes the row, not once its key goes up: with the key
// still down when the window is closed, by Ctrl+Q or by its close box, the question comes, also
// right after a save, and Yes saves the row as it shows.  The release, once the window has gone,
// acts on nothing.
TEST_F(SaveBeforeExit, AnEditWhoseKeyIsStillDownAtTheCloseCounts) {
  struct Case {
    const char* name;
    bool savedFirst;   // "hello" typed and saved first; otherwise a new window
    Qt::Key closeKey;  // Ctrl+Q, or 0 for the close box
  };
  const std::string saved = (dir / "m.qmx").string();
  const std::string otherLines = testfiles::BlankRowLines(2);
  for (const Case& c : {
           Case{"new window, Ctrl+Q", false, Qt::Key_Q},
           Case{"new window, close box", false, Qt::Key(0)},
           Case{"after a save, Ctrl+Q", true, Qt::Key_Q},
           Case{"after a save, close box", true, Qt::Key(0)},
       }) {
    SCOPED_TRACE(c.name);
    Main& main = OpenMain();
    ::SetRow(main, 0, {.text = "", .state = 0});
    main.flag_saved = true;  // as a new window starts
    QWidget* top = main.NativeContentArea()->window();
    QApplication::setActiveWindow(top);
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    main.Txt_Msg(0).SetFocus();
    QPointer<QWidget> field = main.Txt_Msg(0).NativeWidget();
    if (c.savedFirst) {
      QTest::keyClicks(field, "hello");
      dialogs.paths = {saved};
      QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
      ASSERT_EQ(testfiles::ReadBytes(saved), "1|1 sec|3|1|Scroll|HELLO|1\n" + otherLines);
      ASSERT_TRUE(main.flag_saved);
    }
    const Qt::Key held = c.savedFirst ? Qt::Key_X : Qt::Key_W;
    QTest::keyPress(field, held);
    dialogs.requests.clear();
    dialogs.buttons = {c.savedFirst ? kMsgResultYes : kMsgResultNo};
    if (c.savedFirst) dialogs.paths = {saved};
    if (c.closeKey)
      QTest::keyClick(field, c.closeKey, Qt::ControlModifier);
    else
      top->close();

    EXPECT_EQ(dialogs.Messages(), std::vector<String>{kQuestion});
    EXPECT_FALSE(MainIsOpen());
    if (c.savedFirst) {
      EXPECT_EQ(testfiles::ReadBytes(saved), "1|1 sec|3|1|Scroll|HELLOX|1\n" + otherLines);
    }

    ASSERT_TRUE(QTest::qWaitFor([&] { return field.isNull(); }, 60000));
    Main& next = OpenMain();
    ::SetRow(next, 0, {.text = "", .state = 1});  // a key-up rule would untick it
    next.flag_saved = true;
    QTest::keyRelease(next.Txt_Msg(0).NativeWidget(), held);
    EXPECT_EQ(next.Chk_Msg(0).State(), 1);
    EXPECT_TRUE(next.flag_saved);
  }
}

// A key held down through the question and let go while it is up: its release runs the key-up
// rule of the row that took its press, whether it reaches the question box or, as a window
// manager may leave the keyboard with the window that the box blocks, the main window.  Yes then
// saves the row ticked.
TEST_F(SaveBeforeExit, AKeyLetGoWhileTheQuestionIsUpTicksItsRow) {
  const std::string saved = (dir / "m.qmx").string();
  SetDialogHandler([&](const DialogRequest& r) {
    if (r.kind == DialogRequest::Kind::Message) return fw::ShowMessageBox(r);
    return DialogAnswer{.button = kMsgResultOK, .path = saved};
  });
  for (bool toTheBlockedWindow : {false, true}) {
    SCOPED_TRACE(toTheBlockedWindow ? "released in the main window" : "released in the box");
    Main& main = OpenMain();
    ::SetRow(main, 0, {.text = "", .state = 0});
    main.flag_saved = true;
    QWidget* top = main.NativeContentArea()->window();
    QApplication::setActiveWindow(top);
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    main.Txt_Msg(0).SetFocus();
    QTest::keyPress(main.Txt_Msg(0).NativeWidget(), Qt::Key_W);
    WithRealDialog<QMessageBox>([&] { top->close(); },
                                [&](QMessageBox& box) {
                                  QWindow* to = (toTheBlockedWindow ? top : &box)->windowHandle();
                                  QKeyEvent release(QEvent::KeyRelease, Qt::Key_W, Qt::NoModifier,
                                                    "w");
                                  QApplication::sendEvent(to, &release);
                                  EXPECT_EQ(main.Chk_Msg(0).State(), 1);
                                  box.button(QMessageBox::Yes)->click();
                                },
                                IfDialogStays::Fail);
    EXPECT_FALSE(MainIsOpen());
    EXPECT_EQ(testfiles::ReadBytes(saved),
              "1|1 sec|3|1|Scroll|W|1\n" + testfiles::BlankRowLines(2));
  }
  dialogs.Install();
}

// The real question box: Esc and its close button step back from the close; Yes and No keep
// their meaning.
TEST_F(SaveBeforeExit, OnTheRealQuestionEscAndTheCloseButtonKeepTheWindow) {
  const std::string saved = (dir / "m.qmx").string();
  SetDialogHandler([&](const DialogRequest& r) {
    dialogs.requests.push_back(r);
    if (r.kind == DialogRequest::Kind::Message) return fw::ShowMessageBox(r);
    return DialogAnswer{.button = kMsgResultOK, .path = saved};
  });
  struct Case {
    const char* name;
    std::function<void(QMessageBox&)> act;
    bool closes;
  };
  auto click = [](QMessageBox::StandardButton which) {
    return [which](QMessageBox& box) { box.button(which)->click(); };
  };
  for (const Case& c : {
           Case{"Esc", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
           Case{"close button", [](QMessageBox& box) { box.close(); }, false},
           Case{"No", click(QMessageBox::No), true},
           Case{"Yes", click(QMessageBox::Yes), true},
       }) {
    SCOPED_TRACE(c.name);
    Main& main = OpenMain();
    FillRows(main);
    dialogs.requests.clear();
    WithRealDialog<QMessageBox>([&] { main.NativeContentArea()->window()->close(); },
                                [&](QMessageBox& box) {
                                  EXPECT_EQ(box.text(), kQuestion);
                                  c.act(box);
                                },
                                IfDialogStays::Fail);

    EXPECT_EQ(MainIsOpen(), !c.closes);
    EXPECT_EQ(dialogs.Count(DialogRequest::Kind::SaveFile), std::string(c.name) == "Yes");
    EXPECT_EQ(fs::exists(saved), std::string(c.name) == "Yes");
    fs::remove(saved);
    if (c.closes) continue;
    EXPECT_FALSE(main.flag_saved);
    EXPECT_EQ(main.Txt_Msg(0).Text(), "BUY 2|GET 1");
    main.flag_saved = true;
    main.Close();
  }
  dialogs.Install();
}

// Out of memory while the question is asked fails the close as a failed save does: the window
// stays, unsaved, with its rows.  When even the box that says so cannot be had, standard error
// says it.
TEST_F(SaveBeforeExit, RunningOutOfMemoryAtTheQuestionKeepsTheWindow) {
  for (bool noBoxAtAll : {false, true}) {
    SCOPED_TRACE(noBoxAtAll ? "no box can be had" : "the failure box shows");
    Main& main = OpenMain();
    FillRows(main);
    std::vector<String> shown;
    SetDialogHandler([&](const DialogRequest& r) -> DialogAnswer {
      if (r.text == kQuestion || noBoxAtAll) throw std::bad_alloc();
      shown.push_back(r.text);
      return {};
    });
    testing::internal::CaptureStderr();
    main.NativeContentArea()->window()->close();
    const std::string said = testing::internal::GetCapturedStderr();
    dialogs.Install();

    ASSERT_TRUE(MainIsOpen());
    EXPECT_EQ(shown, noBoxAtAll ? std::vector<String>{} : std::vector<String>{"Save file Faild!"});
    EXPECT_EQ(said.find("Save file Faild!\n") != std::string::npos, noBoxAtAll) << said;
    EXPECT_FALSE(main.flag_saved);
    EXPECT_EQ(main.Txt_Msg(0).Text(), "BUY 2|GET 1");
    main.flag_saved = true;
    main.Close();
  }
}

}  // namespace
