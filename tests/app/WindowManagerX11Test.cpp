// The windows under a real window manager (openbox in an X server of its own), driven by real
// mouse and key events (xdotool, through XTest) and read back as the window manager sees them
// (xprop): About is modal over the main window, which takes no click and no key and stays under
// it while it shows; the preview opens in front of the main window, centred on it and whole on
// the screen, rather than pinned to a corner nobody chose.  A bare X server, or Qt
// Test's synthetic events, never stack, focus or place a window, so none of this shows there.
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
#include "app/AboutPage.h"
#include "gui/ShowURL.h"
#include "preview/Preview.h"

namespace {

QString Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A property of a client window as the window manager reads it.
QString Prop(WId id, const char* name) { return Run("xprop", {"-id", QString::number(id), name}); }

// The window ids that a property of the root window lists, in order.
std::vector<quint64> RootWindows(const char* name) {
  std::vector<quint64> ids;
  static const QRegularExpression hex("0x[0-9a-fA-F]+");
  for (const auto& m : hex.globalMatch(Run("xprop", {"-root", name})))
    ids.push_back(m.captured().toULongLong(nullptr, 16));
  return ids;
}

quint64 ActiveWindow() {
  auto ids = RootWindows("_NET_ACTIVE_WINDOW");
  return ids.empty() ? 0 : ids[0];
}

// Whether the window manager stacks `upper` above `lower` (its list runs bottom to top).
bool StackedAbove(WId upper, WId lower) {
  auto ids = RootWindows("_NET_CLIENT_LIST_STACKING");
  auto up = std::find(ids.begin(), ids.end(), upper);
  auto low = std::find(ids.begin(), ids.end(), lower);
  return up != ids.end() && low != ids.end() && up > low;
}

bool UserPlaced(WId id) { return Prop(id, "WM_NORMAL_HINTS").contains("user specified location"); }

// The window's content on screen, as the X server has it.
QRect ClientOf(WId id) {
  const QString info = Run("xwininfo", {"-id", QString::number(id)});
  auto field = [&](const char* label) {
    QRegularExpression re(QString(label) + ":\\s*(-?\\d+)");
    return re.match(info).captured(1).toInt();
  };
  return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
               field("Height"));
}

// The window with its frame, as the window manager placed it; empty until it has framed it.
QRect FrameOf(WId id) {
  static const QRegularExpression number("-?\\d+");
  std::vector<int> extents;
  for (const auto& m : number.globalMatch(Prop(id, "_NET_FRAME_EXTENTS").section('=', 1)))
    extents.push_back(m.captured().toInt());
  if (extents.size() != 4) return {};
  return ClientOf(id).adjusted(-extents[0], -extents[2], extents[1], extents[3]);
}

// Whether the window manager has framed the window and the toolkit knows where it put it, so
// that a point of a control maps to where a real click finds it.
bool Placed(QWidget* window) {
  const WId id = window->winId();
  return !FrameOf(id).isEmpty() && window->geometry() == ClientOf(id);
}

class WindowManager : public MainWindowFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QApplication::platformName() == "xcb") << "needs QT_QPA_PLATFORM=xcb";
    ASSERT_FALSE(RootWindows("_NET_SUPPORTING_WM_CHECK").empty()) << "needs a window manager";
    top = w.NativeContentArea()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top, 60000));
    ASSERT_TRUE(WaitFor([&] { return ActiveWindow() == top->winId() && Placed(top); }));
  }

  // A point of the widget, near its left edge, that `cover` (a frame on screen) does not hide.
  static QPoint Uncovered(QWidget* widget, const QRect& cover) {
    for (int x = 3; x < widget->width(); x += 4) {
      const QPoint p = widget->mapToGlobal(QPoint(x, widget->height() / 2));
      if (!cover.contains(p)) return p;
    }
    ADD_FAILURE() << "the widget lies wholly under the window";
    return {};
  }
  QPoint HelpMenuTitle() const {
    auto* bar = top->findChild<QMenuBar*>();
    return bar->mapToGlobal(bar->actionGeometry(bar->actions().at(2)).center());
  }

  // Taps Ctrl and waits until the application has seen it go up: every real event sent before
  // has been handled.  The tap is sent again while a window that takes no key has the focus.
  bool Settle() {
    for (int attempt = 0; attempt < 20; ++attempt)
      if (releases.Send({"key", "ctrl"}, Qt::Key_Control, 3000)) return true;
    return false;
  }

  // Chooses Help > About with real clicks and runs `whileOpen` inside the About window's modal
  // loop once the window manager has it in front; About is closed afterwards whatever happened.
  void WithAboutOpen(const std::function<void(AboutPage&)>& whileOpen) {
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
      whileOpen(*about);
      // A closed window goes once its event has been handled: it is looked up again.
      if (Window* left = Window::_GetImplicitWindow("AboutPage.AboutPage")) left->Close();
      done = true;
    });
    poll.start(50);
    ClickAt(HelpMenuTitle());
    ASSERT_TRUE(WaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ClickAt(menu->mapToGlobal(menu->actionGeometry(menu->actions().at(0)).center()));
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
       [](AboutPage& a) {
         // The clicks on the main window bounce the keyboard to it and back, and on a loaded
         // machine the last bounce can come after About showed as active again: an Esc that
         // lands in that moment goes to the blocked main window.  Esc is sent again once About
         // has the keyboard back, a few times at most, so that only an Esc that About ignores
         // fails the test.
         const WId aboutId = a.NativeContentArea()->window()->winId();
         for (int attempt = 0; attempt < 3; ++attempt) {
           WaitFor([&] { return ActiveWindow() == aboutId; }, 10000);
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
      EXPECT_FALSE(UserPlaced(aboutId));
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
      ASSERT_TRUE(Settle()) << "the keyboard did not come back to About";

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
      EXPECT_TRUE(
          WaitFor([&] { return ActiveWindow() == aboutId && aboutTop->isActiveWindow(); }, 10000))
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
  const QRect mainFrame = FrameOf(top->winId());
  const QPoint offCentre = frame.center() - mainFrame.center();
  EXPECT_LE(offCentre.manhattanLength(), 2)
      << "main window's frame at " << mainFrame.x() << "," << mainFrame.y() << ", preview's at "
      << frame.x() << "," << frame.y();
  // Its buttons, the lowest controls, take real clicks: Start shows the preview's message.
  QWidget* start = preview->Btn_Start_Stop().NativeWidget();
  Click(start);
  EXPECT_TRUE(WaitFor([&] { return preview->Lbl_PreviewError().Text() != ""; }));
  QWidget* close = preview->Btn_Close().NativeWidget();
  Click(close);
  EXPECT_TRUE(WaitFor([] { return !Window::_GetImplicitWindow("Preview.Preview"); }));
}

}  // namespace
