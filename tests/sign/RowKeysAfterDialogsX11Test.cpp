// A key acts only on the control that received its press.  Under a window manager, the Return,
// Space or Esc that closes one of the program's real dialogs goes up after the main window has
// the keyboard again, so its release reaches the row that had the cursor; the row's key-up rule
// must not run for it (it would tick or untick the enable box, mark the set edited and take the
// file's path off the file-name line).  Real dialogs, real keys (xdotool, through XTest), in an X
// server managed by openbox, KWin or xfwm4.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <fstream>
#include <functional>
#include <map>

#include "BlankRowLines.h"
#include "MainWindowFixture.h"
#include "RealEvents.h"
#include "TempFolder.h"
#include "X11Windows.h"

namespace {

struct ClosingKey {
  const char* xName;  // as xdotool names it
  Qt::Key key;
  bool closesOnRelease;  // Space pushes a button as it goes up; Return and Esc act going down
};
const ClosingKey kReturn{"Return", Qt::Key_Return, false};
const ClosingKey kSpace{"space", Qt::Key_Space, true};
const ClosingKey kEscape{"Escape", Qt::Key_Escape, false};

class RowKeysAfterDialogs : public MainWindowFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(QApplication::platformName(), "xcb") << "needs QT_QPA_PLATFORM=xcb in an X server";
    DialogScript::ShowRealDialogs();
    QObject::connect(&answering_, &QTimer::timeout, [this] { Answer(); });
    top = w.NativeContentArea()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top, 60000));
    ASSERT_TRUE(WaitFor([&] { return ActiveAndPlaced(top); }));
    std::ofstream(folder / "rows.qmx") << "1|1 sec|3|1|Scroll||1\n"
                                          "2|1 sec|3|1|Scroll|OFF|0\n"
                                       << testfiles::BlankRowLines(3);
    std::ofstream(folder / "corrupted.qmx") << "not a message line\n";
  }
  // Each dialog that comes, once it has the keyboard, gets the next step; the last one is
  // closed by the key under test, which is held down.
  using Step = std::function<void(QWidget& dialog)>;
  void AnswerDialogs(std::vector<Step> steps) {
    steps_ = std::move(steps);
    handled_ = nullptr;
    answering_.start(50);
  }
  bool Answered() const { return !answering_.isActive(); }

  // A key pressed and let go in the dialog.
  static Step Tap(const char* key) {
    return [key](QWidget&) { Xdo({"key", key}); };
  }
  // The key under test: Return and Esc held down, Space pressed and let go.
  static Step Close(const ClosingKey& k) {
    return [&k](QWidget&) { Xdo({k.closesOnRelease ? "key" : "keydown", k.xName}); };
  }
  static Step CloseMessage(const char* text, const ClosingKey& k) {
    return [text, &k](QWidget& dialog) {
      auto* box = qobject_cast<QMessageBox*>(&dialog);
      ASSERT_NE(box, nullptr) << "not a message box";
      EXPECT_EQ(box->text().toStdString(), text);
      Close(k)(dialog);
    };
  }
  // A path typed into a file dialog, then `then`.
  static Step TypePath(std::filesystem::path path, Step then) {
    return [path, then](QWidget& dialog) {
      auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(name, nullptr) << "not a file dialog";
      name->setText(QString::fromStdString(path.string()));
      then(dialog);
    };
  }

  QWidget* top = nullptr;
  KeyReleases releases;
  testfiles::TempFolder folder;

 private:
  void Answer() {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || dialog == handled_ || !dialog->isActiveWindow()) return;
    handled_ = dialog;
    Step step = steps_.front();
    steps_.erase(steps_.begin());
    if (steps_.empty()) answering_.stop();
    step(*dialog);
  }

  std::vector<Step> steps_;
  QPointer<QWidget> handled_;
  QTimer answering_;
};

TEST_F(RowKeysAfterDialogs, TheKeyThatClosedADialogDoesNothingToTheRow) {
  struct Case {
    const char* name;
    const char* shortcut;  // brings the first dialog
    std::function<std::vector<RowKeysAfterDialogs::Step>()> steps;
    const ClosingKey& key;
    int heldMs = 0;  // held down that long after the dialog has gone: the key repeats
  };
  auto loadFailed = [this](const ClosingKey& k) {
    return [this, &k] {
      return std::vector<Step>{TypePath(folder / "corrupted.qmx", Tap("Return")),
                               CloseMessage("Load file failed! Invalid or corrupted file!", k)};
    };
  };
  auto saveFailed = [](const ClosingKey& k) {
    // Nobody, root included, may make a file there.
    return [&k] {
      return std::vector<Step>{TypePath("/proc/tde-row-keys.qmx", Tap("Return")),
                               CloseMessage("Save file Faild!", k)};
    };
  };
  // The Space rows pass with or without the rule, as Space leaves no release for the row.
  const Case cases[] = {
      {"\"Load file failed!\" closed by Return", "ctrl+o", loadFailed(kReturn), kReturn},
      {"\"Load file failed!\" closed by Space", "ctrl+o", loadFailed(kSpace), kSpace},
      {"\"Load file failed!\" closed by Esc", "ctrl+o", loadFailed(kEscape), kEscape},
      {"\"Load file failed!\" closed by Esc held down", "ctrl+o", loadFailed(kEscape), kEscape,
       1500},
      {"\"Save file Faild!\" closed by Return", "ctrl+s", saveFailed(kReturn), kReturn},
      {"\"Save file Faild!\" closed by Space", "ctrl+s", saveFailed(kSpace), kSpace},
      {"\"Save file Faild!\" closed by Esc", "ctrl+s", saveFailed(kEscape), kEscape},
      {"the open dialog closed by Return on a file", "ctrl+o",
       [this] { return std::vector<Step>{TypePath(folder / "rows.qmx", Close(kReturn))}; },
       kReturn},
      {"the open dialog closed by Esc", "ctrl+o", [] { return std::vector<Step>{Close(kEscape)}; },
       kEscape},
      {"the save dialog closed by Return on a new file", "ctrl+s",
       [this] { return std::vector<Step>{TypePath(folder / "saved.qmx", Close(kReturn))}; },
       kReturn},
      {"the save dialog closed by Esc", "ctrl+s", [] { return std::vector<Step>{Close(kEscape)}; },
       kEscape},
  };

  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows whose enable box disagrees with their text, as a file may hold them: a key-up rule
    // would tick "OFF" or untick the empty row.
    const int row = n++ % 2;
    SetRow(0, {.text = "", .state = 1});
    SetRow(1, {.text = "OFF", .state = 0});
    if (!w.Txt_Msg(row).HasFocus()) Click(w.Txt_Msg(row).NativeWidget());
    ASSERT_TRUE(WaitFor([&] { return top->isActiveWindow() && w.Txt_Msg(row).HasFocus(); }));

    AnswerDialogs(c.steps());
    Xdo({"key", c.shortcut});
    ASSERT_TRUE(WaitFor([&] {
      return Answered() && !QApplication::activeModalWidget() && top->isActiveWindow() &&
             w.Txt_Msg(row).HasFocus();
    })) << "the dialogs did not come and go";

    // The window has the keyboard back, as it has when a person lets the key go.
    w.flag_saved = true;
    w.Lbl_FileName().SetText("File Opened: " + (folder / "rows.qmx").string());
    const std::vector<RowState> before = Rows();
    const String errorLine = ErrorLine();
    if (!c.key.closesOnRelease) {
      QTest::qWait(c.heldMs);
      ASSERT_TRUE(releases.Send({"keyup", c.key.xName}, c.key.key));
    }
    EXPECT_EQ(Rows(), before);
    EXPECT_TRUE(w.flag_saved);
    EXPECT_EQ(w.Lbl_FileName().Text(), "File Opened: " + (folder / "rows.qmx").string());
    EXPECT_EQ(ErrorLine(), errorLine);
  }
}

}  // namespace
