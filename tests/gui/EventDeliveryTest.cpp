// An exception out of the toolkit's delivery of an event never crosses the toolkit's event loop:
// it is caught where the event enters the program and becomes the failure of what the event came
// in under.  That is the handler running, or the program's wait for a box, which ends and hands it
// to the code that waits; outside both, the event loop ends with it as with one that no handler
// caught.
#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>
#include <QTimer>
#include <new>

#include "LoopCrossings.h"
#include "gui/Dialogs.h"
#include "gui/detail/Dispatch.h"
#include "runtime/Runtime.h"

namespace {

constexpr auto kRunOut = QEvent::Type(QEvent::User + 2);

// Runs out of memory as the toolkit delivers kRunOut to it, as the toolkit's own code can.
class RunsOut : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == kRunOut) throw std::bad_alloc();
    return QObject::event(e);
  }
};

class EventDelivery : public testing::Test {
 protected:
  void SetUp() override { rt::RuntimeInit(nullptr); }
  void TearDown() override {
    EXPECT_EQ(crossings.Warnings(), std::vector<std::string>{});
    EXPECT_EQ(crossings.MainLoopDepth(), 0);
    rt::RuntimeInit(nullptr);  // the next test starts with nothing reported
  }
  // kRunOut, delivered by the loop that runs next.
  void RunOutInTheNextLoop() { QCoreApplication::postEvent(&runsOut, new QEvent(kRunOut)); }

  LoopCrossings crossings;
  RunsOut runsOut;
};

TEST_F(EventDelivery, OutsideEveryHandlerItEndsTheLoopAsOneThatNoHandlerCaught) {
  RunOutInTheNextLoop();
  EXPECT_THROW(rt::RuntimeRun(), std::bad_alloc);
}

// A delivery that the handler itself sets off fails the handler, though it cannot be unwound
// through the toolkit's code between them.
TEST_F(EventDelivery, InsideAHandlerItIsThatHandlersFailure) {
  bool handled = true;
  QTimer::singleShot(0, [&] {
    handled = fw::Dispatch([&] {
      QEvent e(kRunOut);
      QCoreApplication::sendEvent(&runsOut, &e);
    });
  });
  EXPECT_THROW(rt::RuntimeRun(), std::bad_alloc);
  EXPECT_FALSE(handled);
}

// No code of the program runs in the toolkit's own threads: what fails there fails on the main
// thread, here outside every handler.
TEST_F(EventDelivery, InAThreadOfTheToolkitItIsHandedToTheMainThread) {
  QThread thread;
  thread.start();
  auto* there = new RunsOut;
  there->moveToThread(&thread);
  QCoreApplication::postEvent(there, new QEvent(kRunOut));
  EXPECT_THROW(rt::RuntimeRun(), std::bad_alloc);
  QMetaObject::invokeMethod(
      there, [there] { there->moveToThread(QCoreApplication::instance()->thread()); },
      Qt::BlockingQueuedConnection);
  delete there;
  thread.quit();
  thread.wait();
}

// As File > Save meets memory run out while its box or dialog waits: the save fails as a save
// fails, and the program goes on.
TEST_F(EventDelivery, WhileAHandlerWaitsForABoxItIsTheWaitingCodesToCatch) {
  bool caught = false;
  QTimer::singleShot(0, [&] {
    fw::Dispatch([&] {
      RunOutInTheNextLoop();
      try {
        MsgBox("Save file Faild!");
      } catch (const std::bad_alloc&) {
        caught = true;
      }
      rt::RuntimeQuit(0);
    });
  });
  EXPECT_NO_THROW(rt::RuntimeRun());
  EXPECT_TRUE(caught);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(rt::RuntimeExit(), 0);
}

}  // namespace
