// The life of windows: destroyed only after the event that closed them, Quit asking each
// window once through CancelClose, and AutoQuit; group boxes and their contents created in
// either order, and menu items that outlive the program's hold on them.
#include <gtest/gtest.h>

#include <QAction>
#include <QEventLoop>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "gui/Application.h"
#include "gui/GroupBox.h"
#include "gui/Label.h"
#include "gui/MenuItem.h"
#include "gui/PushButton.h"
#include "gui/Window.h"
#include "gui/detail/WindowWidget.h"
#include "runtime/Runtime.h"

namespace {

class Plain : public Window {
 public:
  explicit Plain(String name = "Plain.Plain") : Window(std::move(name)) {}
};

Plain& Open(String name = "Plain.Plain") {
  return Window::Construct(std::make_unique<Plain>(std::move(name)));
}

// Runs the event loop briefly, as a modal dialog inside a handler would.
void SpinNestedLoop() {
  QEventLoop loop;
  QTimer::singleShot(30, &loop, &QEventLoop::quit);
  loop.exec();
}

TEST(WindowLife, AWindowOutlivesTheHandlerThatClosedIt) {
  Plain& w = Open();
  auto* b = w._AddControl(std::make_unique<PushButton>(), "B");
  QPointer<QWidget> widget = w.NativeWidget();
  String seen;
  b->Action = [&](PushButton& self) {
    self.Window()->Close();
    SpinNestedLoop();  // e.g. a message box shown after the close
    EXPECT_TRUE(widget) << "destroyed under the handler that closed it";
    seen = self.Name();
  };
  QEventLoop top;  // the program's handlers run inside the event loop
  QTimer::singleShot(0, &top, [&] {
    b->Push();
    top.quit();
  });
  top.exec();
  EXPECT_EQ(seen, "B");
  EXPECT_EQ(Window::_GetImplicitWindow("Plain.Plain"), nullptr);
  QTest::qWait(150);
  EXPECT_TRUE(Window::OpenWindows().empty());
  // Forgotten at once, and destroyed once the handler has returned.
  EXPECT_TRUE(QTest::qWaitFor([&] { return widget.isNull(); }));
}

TEST(WindowLife, QuitAsksEachWindowOnceNewestFirstAndStopsAtARefusal) {
  Plain& a = Open("A.A");
  Plain& b = Open("B.B");
  std::vector<String> asked;
  bool refuse = true;
  a.events.CancelClose = [&](bool quitting) {
    EXPECT_TRUE(quitting);
    asked.push_back("A");
    return refuse;
  };
  b.events.CancelClose = [&](bool) {
    asked.push_back("B");
    return false;
  };
  Quit(0);
  EXPECT_EQ(asked, (std::vector<String>{"B", "A"}));
  EXPECT_EQ(Window::OpenWindows(), std::vector<Window*>{&a});

  refuse = false;
  asked.clear();
  Quit(0);
  EXPECT_EQ(asked, std::vector<String>{"A"});
  EXPECT_TRUE(Window::OpenWindows().empty());
}

TEST(WindowLife, AnExceptionFromCancelCloseLeavesQuitUsable) {
  Plain& a = Open();
  bool fail = true;
  a.events.CancelClose = [&](bool) -> bool {
    if (fail) throw rt::NilObjectException();
    return false;
  };
  EXPECT_THROW(Quit(0), rt::NilObjectException);
  fail = false;
  Quit(0);
  EXPECT_TRUE(Window::OpenWindows().empty());
}

// A group box created after what it holds takes it in just as one created before, follows the
// window's size first, and its destruction with the window deletes every widget once.
TEST(WindowLife, AGroupBoxAndItsContentsInEitherCreationOrder) {
  for (bool boxFirst : {true, false}) {
    SCOPED_TRACE(boxFirst ? "box first" : "contents first");
    Plain& w = Open();
    w.SetWidth(300);
    w.SetHeight(200);
    auto addBox = [&] {
      auto* box = w._AddControl(std::make_unique<GroupBox>(), "Box");
      box->SetLocks(true, true, true, false);
      box->SetBounds(10, 10, 200, 100);
      return box;
    };
    GroupBox* box = boxFirst ? addBox() : nullptr;
    auto* label = w._AddControl(std::make_unique<Label>(), "Inside");
    label->SetLocks(true, true, true, false);
    label->SetInitialParent("Box");
    label->SetBounds(20, 30, 50, 20);
    if (!boxFirst) box = addBox();

    QPointer<QWidget> boxWidget = box->NativeWidget(), labelWidget = label->NativeWidget();
    EXPECT_EQ(labelWidget->parentWidget(), boxWidget.data());
    EXPECT_EQ(labelWidget->geometry(), QRect(10, 20, 50, 20));

    w.NativeContentArea()->resize(w.Width() + 40, w.Height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->CurrentWidth() == 240; }));
    EXPECT_EQ(label->CurrentWidth(), 90);
    EXPECT_EQ(labelWidget->geometry(), QRect(10, 20, 90, 20));

    Window::DestroyAll();
    EXPECT_TRUE(boxWidget.isNull());
    EXPECT_TRUE(labelWidget.isNull());
  }
}

// The program may let go of a menu bar while its actions still wait for their deferred
// deletion; an item chosen then is still there to run, and goes with its action.
class CountedItem : public MenuItem {
 public:
  static inline int alive = 0, chosen = 0;
  CountedItem() { ++alive; }
  ~CountedItem() override { --alive; }
  bool Action(Window*) override {
    ++chosen;
    return true;
  }
};

TEST(WindowLife, AMenuItemOutlivesTheMenuBarThatTheProgramLetGo) {
  Plain& w = Open();
  {
    auto bar = rt::New<MenuBar>();
    auto file = rt::New<MenuItem>();
    file->SetText("File");
    file->Append(rt::New<CountedItem>());
    bar->Append(file);
    w.SetMenuBar(bar);
  }
  QMenu* menu = w.NativeWidget()->menuBar()->actions().at(0)->menu();
  ASSERT_TRUE(menu);
  QPointer<QAction> action = menu->actions().at(0);
  w.SetMenuBar(nullptr);
  ASSERT_TRUE(action);
  EXPECT_EQ(CountedItem::alive, 1);
  action->trigger();
  EXPECT_EQ(CountedItem::chosen, 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return action.isNull(); }));
  EXPECT_EQ(CountedItem::alive, 0);
}

// Counts the window-system windows that a widget is given after the one it has.
class NativeWindowChanges : public QObject {
 public:
  explicit NativeWindowChanges(QWidget* widget) : widget_(widget) {
    widget->installEventFilter(this);
  }
  ~NativeWindowChanges() override {
    if (widget_) widget_->removeEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    count += e->type() == QEvent::WinIdChange;
    return false;
  }
  int count = 0;

 private:
  QPointer<QWidget> widget_;
};

// Showing a window that shows already (the preview's button shows the preview each time) keeps
// its window-system window: a new one would lose the place that the window manager gave it.
TEST(WindowLife, ShowingAShownWindowKeepsItsWindowSystemWindow) {
  struct Case {
    const char* what;
    std::function<void(Window&)> design;
  };
  const Case cases[] = {
      {"a document window", [](Window&) {}},
      {"a fixed-size dialog without frame buttons",
       [](Window& w) {
         w.SetFrame(3);
         w.SetCloseButton(false);
         w.SetResizeable(false);
         w.SetMaximizeButton(false);
         w.SetMinimizeButton(false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto built = std::make_unique<Plain>(c.what);
    Plain* raw = built.get();
    built->events.Layout = [&c, raw] { c.design(*raw); };
    Window& w = Window::Construct(std::move(built));
    QWidget* top = w.NativeWidget();
    ASSERT_TRUE(top->isVisible());
    const WId first = top->winId();
    NativeWindowChanges changes(top);
    for (int i = 0; i < 3; ++i) w.Show();
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(top->winId(), first);
    EXPECT_TRUE(top->isVisible());
  }
}

}  // namespace
