// The main run loop driven by the Qt event loop through MainRunLoopBridge.
#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <thread>

#include "gui/MainRunLoopBridge.h"
#include "runtime/Exceptions.h"
#include "runtime/PluginHost.h"
#include "runtime/Runtime.h"

namespace {

// Records how many times a callback ran and on which thread it last ran. The wait predicates read
// fired, and the cross-thread test compares thread with the main thread.
struct Counter {
  std::atomic<int> fired{0};
  std::thread::id thread;
};

// Makes a version 0 source whose perform adds one to the counter and notes the calling thread.
// Only the raw pointer is stored, with no retain or release, so the counter must outlive the
// source. The caller owns the returned source and must invalidate and release it.
CFRunLoopSourceRef CountingSource(Counter* c) {
  CFRunLoopSourceContext ctx{};
  ctx.info = c;
  ctx.perform = [](void* info) {
    auto* counter = static_cast<Counter*>(info);
    counter->thread = std::this_thread::get_id();
    ++counter->fired;
  };
  return CFRunLoopSourceCreate(nullptr, 0, &ctx);
}

class RunLoopBridge : public testing::Test {
 protected:
  // The live count is taken before each test and compared after it, so every test must release
  // each CF object it creates, or TearDown fails.
  void SetUp() override { live_ = TDECFGetLiveCount(); }
  void TearDown() override { EXPECT_EQ(TDECFGetLiveCount(), live_); }
  MainRunLoopBridge bridge_;
  CFIndex live_ = 0;
};

TEST_F(RunLoopBridge, DescriptorSourceFiresFromTheQtLoop) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  Counter counter;
  CFFileDescriptorContext ctx{0, &counter, nullptr, nullptr, nullptr};
  // The read callback takes one byte per call, so "ab" yields two calls. CF disables descriptor
  // callbacks after each firing, so re-enabling them is what lets the second byte and the later
  // "c" be reported at all; without it fired would stop at 1.
  CFFileDescriptorRef f = CFFileDescriptorCreate(
      nullptr, fds[0], true,
      [](CFFileDescriptorRef fd, CFOptionFlags, void* info) {
        char c;
        [[maybe_unused]] auto n = ::read(CFFileDescriptorGetNativeDescriptor(fd), &c, 1);
        ++static_cast<Counter*>(info)->fired;
        CFFileDescriptorEnableCallBacks(fd, kCFFileDescriptorReadCallBack);
      },
      &ctx);
  CFFileDescriptorEnableCallBacks(f, kCFFileDescriptorReadCallBack);
  CFRunLoopSourceRef s = CFFileDescriptorCreateRunLoopSource(nullptr, f, 0);
  // Common modes let the descriptor source fire whichever mode the loop runs in.
  CFRunLoopAddSource(CFRunLoopGetMain(), s, kCFRunLoopCommonModes);

  ASSERT_EQ(::write(fds[1], "ab", 2), 2);
  EXPECT_TRUE(QTest::qWaitFor([&] { return counter.fired == 2; }, 2000));
  ASSERT_EQ(::write(fds[1], "c", 1), 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return counter.fired == 3; }, 2000));

  CFFileDescriptorInvalidate(f);  // closes fds[0]
  CFRelease(s);
  CFRelease(f);
  ::close(fds[1]);
}

TEST_F(RunLoopBridge, SignalFromAnotherThreadPerformsOnTheMainThread) {
  Counter counter;
  CFRunLoopSourceRef s = CountingSource(&counter);
  CFRunLoopAddSource(CFRunLoopGetMain(), s, kCFRunLoopDefaultMode);
  // The thread is joined before waiting, so the signal and wake-up have certainly happened when
  // the wait starts.
  std::thread([s] {
    CFRunLoopSourceSignal(s);
    CFRunLoopWakeUp(CFRunLoopGetMain());
  }).join();
  EXPECT_TRUE(QTest::qWaitFor([&] { return counter.fired == 1; }, 2000));
  // The perform ran on this thread because the Qt loop spun by qWaitFor drives the main run loop
  // here.
  EXPECT_EQ(counter.thread, std::this_thread::get_id());
  CFRunLoopSourceInvalidate(s);
  CFRelease(s);
}

TEST_F(RunLoopBridge, TimersFire) {
  Counter counter;
  CFRunLoopTimerContext ctx{0, &counter, nullptr, nullptr, nullptr};
  // Interval 0 makes a one-shot timer due 20 ms from now. Once it fires it is invalidated, as
  // checked below.
  CFRunLoopTimerRef t = CFRunLoopTimerCreate(
      nullptr, CFAbsoluteTimeGetCurrent() + 0.02, 0, 0, 0,
      [](CFRunLoopTimerRef, void* info) { ++static_cast<Counter*>(info)->fired; }, &ctx);
  CFRunLoopAddTimer(CFRunLoopGetMain(), t, kCFRunLoopCommonModes);
  EXPECT_TRUE(QTest::qWaitFor([&] { return counter.fired == 1; }, 2000));
  EXPECT_FALSE(CFRunLoopTimerIsValid(t));
  CFRelease(t);
}

TEST_F(RunLoopBridge, WhileAModalWindowIsOpenOnlyCommonModeSourcesFire) {
  Counter common, plain;
  CFRunLoopSourceRef c = CountingSource(&common), p = CountingSource(&plain);
  CFRunLoopAddSource(CFRunLoopGetMain(), c, kCFRunLoopCommonModes);
  CFRunLoopAddSource(CFRunLoopGetMain(), p, kCFRunLoopDefaultMode);
  QDialog dialog;
  // -1 shows that the inner timer never ran before the dialog closed.
  int plainDuringModal = -1, commonDuringModal = -1;
  // Both timers run inside dialog.exec's loop. After 200 ms the counts are sampled: the
  // common-mode source has fired once, but the default-mode one has not. Once exec returns, the
  // default-mode source fires from the ordinary loop.
  QTimer::singleShot(0, [&] {
    CFRunLoopSourceSignal(c);
    CFRunLoopSourceSignal(p);
    QTimer::singleShot(200, [&] {
      commonDuringModal = common.fired;
      plainDuringModal = plain.fired;
      dialog.reject();
    });
  });
  dialog.exec();
  EXPECT_EQ(commonDuringModal, 1);
  EXPECT_EQ(plainDuringModal, 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return plain.fired == 1; }, 2000));
  CFRunLoopSourceInvalidate(c);
  CFRunLoopSourceInvalidate(p);
  CFRelease(c);
  CFRelease(p);
}

TEST_F(RunLoopBridge, RaisedExceptionGoesToTheUnhandledReport) {
  std::vector<std::string> reports;
  // Only the third member, the report callback, is given; it collects each report text.
  rt::SetEventLoop({nullptr, nullptr, [&](const std::string& text) { reports.push_back(text); }});
  CFRunLoopSourceContext ctx{};
  // The perform only stores a pending exception. The bridge must hand it to the report exactly
  // once and clear it afterwards, which the checks below require.
  ctx.perform = [](void*) {
    // What a plug-in's callback does when it raises a host exception.
    rt::KeepPendingException(std::make_exception_ptr(rt::IOException("device gone")));
  };
  CFRunLoopSourceRef s = CFRunLoopSourceCreate(nullptr, 0, &ctx);
  CFRunLoopAddSource(CFRunLoopGetMain(), s, kCFRunLoopCommonModes);
  CFRunLoopSourceSignal(s);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !reports.empty(); }, 2000));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("IOException"), std::string::npos);
  EXPECT_NE(reports[0].find("device gone"), std::string::npos);
  EXPECT_FALSE(rt::HasPendingPluginException());
  CFRunLoopSourceInvalidate(s);
  CFRelease(s);
  // Sets run and quit through QApplication and no report callback.
  rt::SetEventLoop({[] { QApplication::exec(); }, [] { QApplication::exit(0); }, nullptr});
}

}  // namespace
