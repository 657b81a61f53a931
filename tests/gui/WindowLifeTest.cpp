// The life of windows: destroyed only after the event that closed them, Quit asking each
// window once through CancelClose, and AutoQuit.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include "gui/Application.h"
#include "gui/PushButton.h"
#include "gui/Window.h"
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
  String seen;
  b->Action = [&](PushButton& self) {
    self.Window()->Close();
    SpinNestedLoop();  // e.g. a message box shown after the close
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

}  // namespace
