// The menu shortcuts under a real X server, driven by real key and mouse events (xdotool, through
// XTest): in every state the window can be in (a menu opened and closed by Esc or by a click
// elsewhere, a dialog closed, the focus in each kind of control) each shortcut does its one thing
// exactly once.  The toolkit matches shortcuts differently while a menu bar holds the focus,
// which Qt Test's synthetic events never reach.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "MainWindowFixture.h"

namespace {

// Counts the key releases the application sees, so that a test knows when the X server's
// events for a key have all been handled.
class ReleaseCounter : public QObject {
 public:
  int released = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(e)->isAutoRepeat() &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Control)
      ++released;
    return false;
  }
};

// Waits for what an event means; the bound is there only so that a lost event ends the test,
// generous for a machine under load.
template <class Condition>
bool WaitFor(Condition done) {
  return QTest::qWaitFor(done, 60000);
}

class MenuShortcuts : public MainWindowFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QApplication::platformName() == "xcb") << "needs QT_QPA_PLATFORM=xcb in Xvfb";
    dialogs.otherButton = kMsgResultNo;  // the save question at quit: quit without saving
    dialogs.cancelOtherFileDialogs = true;
    qApp->installEventFilter(&releases);
    top = w.NativeContentArea()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top, 60000));
  }
  void TearDown() override { qApp->removeEventFilter(&releases); }

  static void Xdo(const QStringList& args) {
    ASSERT_EQ(QProcess::execute("xdotool", args), 0) << args.join(' ').toStdString();
  }
  static void ClickAt(QWidget* widget, QPoint local) {
    const QPoint p = widget->mapToGlobal(local);
    Xdo({"mousemove", "--sync", QString::number(p.x()), QString::number(p.y()), "click", "1"});
  }
  static void Click(QWidget* widget) { ClickAt(widget, widget->rect().center()); }

  // Presses Ctrl with the key through the X server and waits until the application has seen
  // Ctrl go up again, which comes after everything the key did.
  void Shortcut(const char* letter) {
    const int before = releases.released;
    Xdo({"key", QString("ctrl+") + letter});
    ASSERT_TRUE(WaitFor([&] { return releases.released > before; })) << letter;
  }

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

  void OpenMenuByClick(int menu) {
    auto* bar = top->findChild<QMenuBar*>();
    ClickAt(bar, bar->actionGeometry(bar->actions().at(menu)).center());
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
  }
  static void WaitForMenuClosed() {
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
  }

  QWidget* top = nullptr;
  ReleaseCounter releases;
};

TEST_F(MenuShortcuts, EachShortcutActsOnceInEveryState) {
  TextField& row = w.Txt_Msg(0);
  row.SetText("SALE");
  Click(row.NativeWidget());
  ASSERT_TRUE(WaitFor([&] { return row.HasFocus(); }));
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
  // Without a window manager nothing hands the window the keyboard back but a click; a label
  // takes no focus, so the focus stays where the dialog left it.
  auto backToTheWindow = [&] {
    Click(w.Lbl_COM().NativeWidget());
    ASSERT_TRUE(WaitFor([&] { return top->isActiveWindow(); }));
  };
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

}  // namespace
