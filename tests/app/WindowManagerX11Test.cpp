// The windows under a real window manager (openbox, KWin or xfwm4 in an X server of its own),
// driven by real mouse and key events (xdotool, through XTest) and read back as the window
// manager sees them (xprop): About is modal over the main window, which takes no click and no
// key and stays under it while it shows, and it goes on the screen once, centred on the main
// window, whichever way the window manager places modal windows; the preview opens in front of
// the main window, centred on it and whole on the screen, rather than pinned to a corner nobody
// chose.  A bare X server, or Qt Test's synthetic events, never stack, focus or place a window,
// so none of this shows there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "MainWindowFixture.h"
#include "RealEvents.h"
#include "X11Windows.h"
#include "app/AboutPage.h"
#include "gui/ShowURL.h"
#include "preview/Preview.h"

namespace {

bool UserPlaced(WId id) { return Prop(id, "WM_NORMAL_HINTS").contains("user specified location"); }

// Whether the frame `inner` lies centred on the frame `outer`.
::testing::AssertionResult CentredOn(const QRect& inner, const QRect& outer) {
  if ((inner.center() - outer.center()).manhattanLength() <= 2)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "frame at " << inner.x() << "," << inner.y() << " " << inner.width() << "x"
         << inner.height() << ", not centred on " << outer.x() << "," << outer.y() << " "
         << outer.width() << "x" << outer.height();
}

// The window-system windows that the About window goes on the screen in, in order.
class AboutShows : public QObject {
 public:
  AboutShows() { QCoreApplication::instance()->installEventFilter(this); }
  ~AboutShows() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::Show) return false;
    Window* about = Window::_GetImplicitWindow("AboutPage.AboutPage");
    if (about && watched == about->NativeContentArea()->window())
      ids.push_back(static_cast<QWidget*>(watched)->winId());
    return false;
  }
  std::vector<WId> ids;
};

class WindowManager : public MainWindowFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QApplication::platformName() == "xcb") << "needs QT_QPA_PLATFORM=xcb";
    ASSERT_FALSE(RootWindows("_NET_SUPPORTING_WM_CHECK").empty()) << "needs a window manager";
    top = w.NativeContentArea()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top, 60000));
    ASSERT_TRUE(WaitFor([&] { return ActiveAndPlaced(top); }));
  }

  QPoint HelpMenuTitle() const {
    auto* bar = top->findChild<QMenuBar*>();
    return bar->mapToGlobal(bar->actionGeometry(bar->actions().at(2)).center());
  }

  // Chooses Help > About with real clicks and runs `whileOpen` inside the About window's modal
  // loop once the window manager has it in front; About is closed afterwards whatever happened.
  // About goes on the screen once, in one window, centred on the main window.
  void WithAboutOpen(const std::function<void(AboutPage&)>& whileOpen) {
    AboutShows shows;
    bool done = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* about = dynamic_cast<AboutPage*>(Window::_GetImplicitWindow("AboutPage.AboutPage"));
      if (!about) return;
      QWidget* aboutTop = about->NativeContentArea()->window();
      if (!aboutTop->windowHandle() || !aboutTop->windowHandle()->isExposed() ||
          ActiveWindow() != aboutTop->winId() || !Placed(aboutTop))
        return;
      poll.stop();
      EXPECT_EQ(shows.ids, std::vector<WId>{aboutTop->winId()})
          << "About went on the screen more than once";
      const QRect frame = FrameOf(aboutTop->winId());
      EXPECT_TRUE(CentredOn(frame, FrameOf(top->winId())));
      EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(frame));
      whileOpen(*about);
      // A closed window goes once its event has been handled: it is looked up again.
      if (Window* left = Window::_GetImplicitWindow("AboutPage.AboutPage")) left->Close();
      done = true;
    });
    poll.start(50);
    ChooseFromMenu(top, 2, 0);
    ASSERT_TRUE(WaitFor([&] { return done; }));
    EXPECT_EQ(Window::_GetImplicitWindow("AboutPage.AboutPage"), nullptr);
  }

  KeyReleases releases;
  QWidget* top = nullptr;
};

TEST_F(WindowManager, AboutIsModalOverTheMainWindowAndClosesAsBefore) {
  std::vector<String> opened;
  SetShowURLHandler([&](const String& url) { opened.push_back(url); });
  struct Closer {
    const char* how;
    std::function<void(AboutPage&)> close;
  };
  auto clickOn = [](QWidget* widget) {
    ClickAt(widget->mapToGlobal(QPoint(4, widget->height() / 2)));
  };
  const Closer closers[] = {
      {"Esc",
       [this](AboutPage& a) {
         // The clicks on the main window bounce the keyboard to it and back, and on a loaded
         // machine the last bounce can come after About showed as active again: an Esc that
         // lands in that moment goes to the blocked main window.  Esc is sent again once About
         // has the keyboard back, a few times at most, so that only an Esc that About ignores
         // fails the test.
         QWidget* aboutTop = a.NativeContentArea()->window();
         for (int attempt = 0; attempt < 3; ++attempt) {
           WaitFor([&] { return ModalHasTheKeyboard(aboutTop, top); }, 10000);
           Xdo({"key", "Escape"});
           if (WaitFor([] { return !Window::_GetImplicitWindow("AboutPage.AboutPage"); }, 3000))
             return;
         }
       }},
      {"OK", [&](AboutPage& a) { clickOn(a.PushButton_Ok().NativeWidget()); }},
      {"the product link", [&](AboutPage& a) { clickOn(a.Label_ProductLink().NativeWidget()); }},
  };
  for (const Closer& closer : closers) {
    SCOPED_TRACE(closer.how);
    const RowState before = Row(6);
    w.flag_saved = true;
    QPoint field, box;
    WithAboutOpen([&](AboutPage& about) {
      QWidget* aboutTop = about.NativeContentArea()->window();
      const WId aboutId = aboutTop->winId(), mainId = top->winId();
      // What the window manager is told: the visible main window owns the modal About.
      EXPECT_TRUE(Prop(aboutId, "WM_TRANSIENT_FOR").contains(QString::number(mainId, 16)))
          << Prop(aboutId, "WM_TRANSIENT_FOR").toStdString();
      EXPECT_TRUE(Prop(aboutId, "_NET_WM_STATE").contains("_NET_WM_STATE_MODAL"));
      EXPECT_TRUE(StackedAbove(aboutId, mainId));

      // Real clicks on the main window beside About: row 7's field (then a typed key), row
      // 7's enable box, and the Help menu again.
      const QRect aboutFrame = FrameOf(aboutId);
      field = Uncovered(w.Txt_Msg(6).NativeWidget(), aboutFrame);
      box = Uncovered(w.Chk_Msg(6).NativeWidget(), aboutFrame);
      ASSERT_FALSE(aboutFrame.contains(HelpMenuTitle()));
      ClickAt(field);
      Xdo({"type", "k"});
      ClickAt(box);
      ClickAt(HelpMenuTitle());
      ASSERT_TRUE(releases.Settle()) << "the keyboard did not come back to About";

      EXPECT_EQ(Row(6), before);
      EXPECT_TRUE(w.flag_saved);
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the Help menu opened";
      if (QApplication::activePopupWidget()) QApplication::activePopupWidget()->close();
      int abouts = 0;
      for (Window* open : Window::OpenWindows())
        abouts += open->ClassName() == "AboutPage.AboutPage";
      EXPECT_EQ(abouts, 1);
      EXPECT_TRUE(StackedAbove(aboutId, mainId)) << "the main window rose above About";
      // Each click on the main window passes the focus to it for a moment (the toolkit's own
      // doing) and About takes it back; a key sent meanwhile would be lost to the blocked window.
      EXPECT_TRUE(WaitFor([&] { return ModalHasTheKeyboard(aboutTop, top); }, 10000))
          << "the keyboard stayed with the main window";

      closer.close(about);
      EXPECT_TRUE(
          WaitFor([] { return !Window::_GetImplicitWindow("AboutPage.AboutPage"); }, 10000));
    });
    // The same clicks reach the main window once About has gone: they were aimed right.
    ClickAt(field);
    Xdo({"type", "k"});
    EXPECT_TRUE(WaitFor([&] { return w.Txt_Msg(6).Text() == "K"; }));
    SetRow(6, SetupOf(before));
  }
  EXPECT_EQ(opened, std::vector<String>{AboutPage::kProductLink});
  SetShowURLHandler({});
}

TEST_F(WindowManager, PreviewOpensInFrontOfTheMainWindowWholeOnTheScreen) {
  EXPECT_FALSE(UserPlaced(top->winId()));
  QWidget* button = w.Btn_PreView().NativeWidget();
  Click(button);
  Preview* preview = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    preview = dynamic_cast<Preview*>(Window::_GetImplicitWindow("Preview.Preview"));
    return preview && ActiveWindow() == preview->NativeContentArea()->window()->winId() &&
           Placed(preview->NativeContentArea()->window());
  }));
  const WId id = preview->NativeContentArea()->window()->winId();
  EXPECT_TRUE(StackedAbove(id, top->winId()));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QRect frame = FrameOf(id);
  EXPECT_TRUE(screen.contains(frame))
      << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
      << " on " << screen.width() << "x" << screen.height();
  // Over the main window: centred on it (both screens have room for that).
  EXPECT_TRUE(CentredOn(frame, FrameOf(top->winId())));
  // Its buttons, the lowest controls, take real clicks: Start shows the preview's message.
  QWidget* start = preview->Btn_Start_Stop().NativeWidget();
  Click(start);
  EXPECT_TRUE(WaitFor([&] { return preview->Lbl_PreviewError().Text() != ""; }));
  QWidget* close = preview->Btn_Close().NativeWidget();
  Click(close);
  EXPECT_TRUE(WaitFor([] { return !Window::_GetImplicitWindow("Preview.Preview"); }));
}

}  // namespace
