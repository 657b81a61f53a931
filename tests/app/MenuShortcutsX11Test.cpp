// The menu shortcuts under a real X server and window manager, driven by real key and mouse
// events (xdotool, through XTest): in every state the window can be in (a menu dropped down, a
// menu closed by Esc or by a click elsewhere, a dialog closed, a modal window closed after a
// click on the window under it, the focus in each kind of control) each shortcut does its one
// thing exactly once, whichever window manager runs; Quit acts from the preview window as
// from the main window; after Esc closes a menu, typed keys reach the row again, and a menu bar
// that holds the keyboard shows it.  The toolkit matches shortcuts differently while a menu bar
// or a dropped menu holds the keyboard, which Qt Test's synthetic events never reach.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <map>

#include "MainWindowFixture.h"
#include "RealEvents.h"
#include "X11Windows.h"

namespace {

class MenuShortcuts : public MainWindowFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QApplication::platformName() == "xcb") << "needs QT_QPA_PLATFORM=xcb in Xvfb";
    dialogs.otherButton = kMsgResultNo;  // the save question at quit: quit without saving
    dialogs.cancelOtherFileDialogs = true;
    top = w.NativeContentArea()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top, 60000));
    ASSERT_TRUE(WaitFor([&] { return ActiveAndPlaced(top); }));
  }

  // Presses the keys through the X server and waits until the application has seen the last
  // of them go up again, which comes after everything the keys did.  The release of a shortcut
  // that closed a dropped menu may go to the menu as it closes, unseen: a tap of Ctrl then marks
  // the point.
  void Press(const QString& keys, Qt::Key last) {
    if (releases.Send({"key", keys}, last, 10000)) return;
    ASSERT_TRUE(releases.Settle()) << keys.toStdString();
  }
  void Shortcut(const char* letter) { Press(QString("ctrl+") + letter, Qt::Key_Control); }
  // A letter key alone.
  void Type(char letter) { Press(QString(QChar(letter)), Qt::Key(Qt::Key_A + (letter - 'a'))); }

  // Every shortcut of the menu but Quit, each exactly once; Select All in the focused field.
  void ExpectEveryShortcutActsOnce(const char* state, TextField* focusedField) {
    SCOPED_TRACE(state);
    dialogs.requests.clear();
    Shortcut("o");
    EXPECT_EQ(dialogs.Count(DialogRequest::Kind::OpenFile), 1);
    Shortcut("s");
    EXPECT_EQ(dialogs.Count(DialogRequest::Kind::SaveFile), 1);
    EXPECT_EQ(dialogs.requests.size(), 2u);
    const bool pro = w.FileProMode()->Checked();
    Shortcut("p");
    EXPECT_EQ(w.FileProMode()->Checked(), !pro);
    Shortcut("p");
    EXPECT_EQ(w.FileProMode()->Checked(), pro);
    if (focusedField) {
      const String text = focusedField->Text();
      focusedField->SetSelStart(1);
      Shortcut("a");
      EXPECT_EQ(focusedField->Text(), text);
      EXPECT_EQ(focusedField->SelText(), text);
    }
  }

  QMenuBar* Bar() const { return top->findChild<QMenuBar*>(); }
  void OpenMenuByClick(int menu) {
    ClickAt(Bar()->mapToGlobal(Bar()->actionGeometry(Bar()->actions().at(menu)).center()));
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
  }
  void OpenMenuByKeys(const char* keys) {
    Xdo({"key", keys});
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; })) << keys;
  }
  // Whether the title of the menu is drawn as the current one, in the palette's highlight.
  bool TitleHighlighted(int menu) const {
    const QImage title = Bar()->grab(Bar()->actionGeometry(Bar()->actions().at(menu))).toImage();
    const QRgb highlight = Bar()->palette().color(QPalette::Highlight).rgb();
    for (int y = 0; y < title.height(); ++y)
      for (int x = 0; x < title.width(); ++x)
        if (title.pixel(x, y) == highlight) return true;
    return false;
  }
  void ClickRow(TextField& row) {
    Click(row.NativeWidget());
    ASSERT_TRUE(WaitFor([&] { return row.HasFocus(); }));
  }
  static void WaitForMenuClosed() {
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
  }

  QWidget* top = nullptr;
  KeyReleases releases;
};

TEST_F(MenuShortcuts, EachShortcutActsOnceInEveryState) {
  TextField& row = w.Txt_Msg(0);
  row.SetText("SALE");
  ClickRow(row);
  ExpectEveryShortcutActsOnce("a row clicked", &row);

  for (int menu : {0, 1, 2}) {
    OpenMenuByClick(menu);
    Xdo({"key", "Escape"});
    WaitForMenuClosed();
    ExpectEveryShortcutActsOnce(menu == 0   ? "File menu closed by Esc"
                                : menu == 1 ? "Edit menu closed by Esc"
                                            : "Help menu closed by Esc",
                                nullptr);
  }

  OpenMenuByClick(0);
  Click(w.Lbl_COM().NativeWidget());
  WaitForMenuClosed();
  ExpectEveryShortcutActsOnce("File menu closed by a click elsewhere", nullptr);

  // A real message box, answered by a real key once it shows; then the real open dialog that
  // Ctrl+O brings, left by Esc.
  DialogScript::ShowRealDialogs();
  const char* closeKey = "Return";
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box || !box->windowHandle() || !box->windowHandle()->isExposed()) return;
    closer.stop();
    Click(box);
    Xdo({"key", closeKey});
  });
  // The window manager hands the window the keyboard back as the dialog goes, as a user sees it.
  auto backToTheWindow = [&] { ASSERT_TRUE(WaitFor([&] { return top->isActiveWindow(); })); };
  closer.start(50);
  MsgBox("Close me");
  backToTheWindow();
  dialogs.Install();
  ExpectEveryShortcutActsOnce("a message box closed", nullptr);

  DialogScript::ShowRealDialogs();
  closeKey = "Escape";
  closer.start(50);
  // The keys' releases go to the window under the dialog, which the toolkit drops while the
  // dialog blocks it: the dialog's coming and going is what to wait for.
  Xdo({"key", "ctrl+o"});
  ASSERT_TRUE(WaitFor([&] {
    return !closer.isActive() && QApplication::activeModalWidget() == nullptr;
  })) << "no open dialog came and went";
  backToTheWindow();
  dialogs.Install();
  ExpectEveryShortcutActsOnce("an open dialog closed", nullptr);

  // The focus in each kind of control.
  struct Focus {
    const char* kind;
    QWidget* widget;
    TextField* field;
  };
  const Focus focuses[] = {
      {"row text field", row.NativeWidget(), &row},
      {"read-only result field", w.Txt_RX().NativeWidget(), &w.Txt_RX()},
      {"popup menu", w.ComboBox_DispEff(0).NativeWidget(), nullptr},
      {"check box", w.Chk_Msg(1).NativeWidget(), nullptr},
      {"push button", w.Btn_PreView().NativeWidget(), nullptr},
  };
  w.Txt_RX().SetText("Download to Remote Control Successful!");
  for (const Focus& f : focuses) {
    f.widget->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(WaitFor([&] { return f.widget->hasFocus(); })) << f.kind;
    ExpectEveryShortcutActsOnce(f.kind, f.field);
  }

  // Quit last: the save question once, then the window is gone.
  dialogs.requests.clear();
  row.SetFocus();
  w.flag_saved = false;
  Shortcut("q");
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].kind, DialogRequest::Kind::Message);
  EXPECT_EQ(Window::_GetImplicitWindow("Main.Main"), nullptr);
}

// A click on the main window while a modal window stands in front of it, and the modal window
// closed by its key: the main window has the keyboard again, each shortcut acts once, and no
// key changes a row.  KWin activates the window clicked under a modal one, and leaves it active
// once the modal window has gone; openbox and xfwm4 keep the modal window active.
TEST_F(MenuShortcuts, AfterAModalWindowWhoseOwnerWasClickedEachShortcutActsOnce) {
  struct Case {
    const char* state;
    bool rowsWithText;
    std::function<void()> open;  // brings the modal window
    const char* closeKey;
    bool rowKeepsTheFocus;  // the row clicked before opening stays the window's focused control
  };
  const Case cases[] = {
      {"the save question of Exit closed by Esc", true, [&] { Click(w.Btn_Exit().NativeWidget()); },
       "Escape", false},
      {"the save question of the window's close button closed by Esc", true,
       // What the window manager's close button asks of the window.
       [&] { QTimer::singleShot(0, top, [this] { top->close(); }); }, "Escape", true},
      {"\"Please at least input one message!\" closed by Return", false,
       [] {
         Xdo({"key", "ctrl+s"});
       },
       "Return", true},
      {"About closed by Esc", true, [&] { ChooseFromMenu(top, 2, 0); }, "Escape", true},
  };
  // Row 1 left out of the download: a key that reached its field would tick it again.
  auto leftOut = [this] {
    SetRow(0, {.text = "AB", .state = 0});
    SetRow(1, {.text = "CD", .state = 1});
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    if (c.rowsWithText) {
      leftOut();
    } else {
      SetRow(0, {.text = "", .state = 0});
      SetRow(1, {.text = "", .state = 0});
    }
    w.flag_saved = false;
    ClickRow(w.Txt_Msg(0));
    const std::vector<RowState> opened = Rows();

    DialogScript::ShowRealDialogs();
    bool closed = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->windowHandle() || !modal->windowHandle()->isExposed() ||
          !ModalHasTheKeyboard(modal, top) || !Placed(modal))
        return;
      closer.stop();
      ClickAt(Uncovered(w.Txt_Msg(7).NativeWidget(), FrameOf(modal->winId())));
      // The click may pass the keyboard to the main window for a moment (the toolkit's own
      // doing, or the window manager's), and a key sent then is lost to the blocked window: the
      // key is sent again once the modal window has the keyboard back, a few times at most.  A
      // closed modal window goes off the screen at once, and away once this handler returns.
      QPointer<QWidget> box = modal;
      auto shows = [&] { return box && box->isVisible(); };
      for (int attempt = 0; attempt < 3 && shows(); ++attempt) {
        WaitFor([&] { return !shows() || ModalHasTheKeyboard(box, top); }, 10000);
        if (shows()) Xdo({"key", c.closeKey});
        WaitFor([&] { return !shows(); }, 3000);
      }
      closed = !shows();
      if (!closed) {
        ADD_FAILURE() << "the modal window stayed";
        box->close();
      }
    });
    closer.start(50);
    c.open();
    ASSERT_TRUE(WaitFor([&] {
      return closed && !QApplication::activeModalWidget() && ActiveWindow() == top->winId();
    })) << "the modal window did not come and go: closed "
        << closed << ", modal " << QApplication::activeModalWidget() << ", active "
        << ActiveWindow() << ", main " << top->winId()
        << (Window::_GetImplicitWindow("Main.Main") ? "" : " (closed)");
    dialogs.Install();
    ASSERT_EQ(Window::_GetImplicitWindow("Main.Main"), &w) << "the main window closed";
    EXPECT_EQ(Rows(), opened) << "the click or the closing key changed a row";

    leftOut();  // File > Save has rows to save
    const std::vector<RowState> before = Rows();
    ExpectEveryShortcutActsOnce(c.state, c.rowKeepsTheFocus ? &w.Txt_Msg(0) : nullptr);
    EXPECT_EQ(Rows(), before);
  }
}

// A shortcut pressed while a menu is dropped down closes the menu and acts once, whichever menu
// it is; the keyboard is then the window's again.
TEST_F(MenuShortcuts, AShortcutWithAMenuDroppedDownClosesItAndActsOnce) {
  TextField& row = w.Txt_Msg(0);
  row.SetText("SALE");
  ClickRow(row);
  // Quit asks the main window to close; here it counts and stays open.
  int closeAsked = 0;
  const auto cancelClose = w.events.CancelClose;
  w.events.CancelClose = [&](bool) {
    ++closeAsked;
    return true;
  };
  bool pro = false;
  struct Case {
    const char* letter;
    std::function<bool()> actedOnce;
  };
  const Case cases[] = {
      {"o", [&] { return dialogs.Count(DialogRequest::Kind::OpenFile) == 1; }},
      {"s", [&] { return dialogs.Count(DialogRequest::Kind::SaveFile) == 1; }},
      {"p", [&] { return dialogs.requests.empty() && w.FileProMode()->Checked() != pro; }},
      {"q", [&] { return dialogs.requests.empty() && closeAsked == 1; }},
  };
  const char* const menus[] = {"File", "Edit", "Help"};
  for (int menu : {0, 1, 2}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(menus[menu]) + " menu dropped down, Ctrl+" + c.letter);
      dialogs.requests.clear();
      closeAsked = 0;
      pro = w.FileProMode()->Checked();
      OpenMenuByClick(menu);
      Shortcut(c.letter);
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu stayed open";
      EXPECT_TRUE(c.actedOnce());
      EXPECT_LE(dialogs.requests.size(), 1u);
    }
  }
  w.events.CancelClose = cancelClose;

  // The window takes keys again: typing goes on in the row.
  const String before = row.Text();
  Type('k');
  EXPECT_EQ(row.Text(), before + "K");
}

// Esc closes a dropped menu and leaves the keyboard where it was, however the menu was opened;
// a menu bar that takes the keyboard by itself (Alt alone) shows that it holds it.
TEST_F(MenuShortcuts, AfterEscClosedAMenuTypedKeysReachTheRow) {
  TextField& row = w.Txt_Msg(0);
  ClickRow(row);
  struct Opening {
    const char* how;
    std::function<void()> open;
  };
  const Opening openings[] = {
      {"File menu clicked", [&] { OpenMenuByClick(0); }},
      {"Edit menu clicked", [&] { OpenMenuByClick(1); }},
      {"Help menu clicked", [&] { OpenMenuByClick(2); }},
      {"File menu by Alt+F", [&] { OpenMenuByKeys("alt+f"); }},
  };
  for (const Opening& o : openings) {
    SCOPED_TRACE(o.how);
    o.open();
    Xdo({"key", "Escape"});
    WaitForMenuClosed();
    const String before = row.Text();
    Type('k');
    EXPECT_EQ(row.Text(), before + "K");
    EXPECT_TRUE(row.HasFocus());
    EXPECT_FALSE(TitleHighlighted(0));
  }

  // Alt alone hands the keyboard to the menu bar, which must show it has it.
  ASSERT_FALSE(TitleHighlighted(0));
  Press("alt", Qt::Key_Alt);
  ASSERT_TRUE(WaitFor([&] { return Bar()->hasFocus(); })) << "Alt alone left the bar alone";
  EXPECT_TRUE(TitleHighlighted(0)) << "the menu bar holds the keyboard and shows nothing";
  Xdo({"key", "Escape"});
  ASSERT_TRUE(WaitFor([&] { return row.HasFocus(); }));
  EXPECT_FALSE(TitleHighlighted(0));
  const String before = row.Text();
  Type('k');
  EXPECT_EQ(row.Text(), before + "K");
}

// Ctrl+Q with the preview window in front quits as from the main window: the save question
// when rows are unsaved, then every window closes.
TEST_F(MenuShortcuts, CtrlQFromThePreviewWindowQuits) {
  struct Case {
    const char* state;
    bool saved;
    std::vector<String> asked;
  };
  const Case cases[] = {
      {"unsaved rows", false, {"Save to file before Exit?"}},
      {"nothing unsaved", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Main& main = OpenMain();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.NativeContentArea()->window(), 60000));
    ASSERT_TRUE(WaitFor([&] { return ActiveAndPlaced(main.NativeContentArea()->window()); }));
    main.Txt_Msg(0).SetText("SALE");
    main.flag_saved = c.saved;
    Click(main.Btn_PreView().NativeWidget());
    Window* preview = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      preview = Window::_GetImplicitWindow("Preview.Preview");
      return preview && preview->NativeContentArea()->window()->isActiveWindow();
    })) << "the preview window did not come to the front";
    dialogs.requests.clear();
    Xdo({"key", "ctrl+q"});
    ASSERT_TRUE(WaitFor([] { return Window::OpenWindows().empty(); })) << "no quit";
    EXPECT_EQ(dialogs.Messages(), c.asked);
  }
}

}  // namespace
