// The main run loop driven by CFRunLoopRunInMode (poll()): version-0 sources, file descriptor
// sources, timers and modes, and the descriptors a GUI event loop is told to watch.
#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "tde/MainRunLoop.h"

namespace {

// Each test gets a fresh pipe and is checked against the live CF object count, so it must release
// every CF object it creates, or TearDown fails.
class RunLoop : public testing::Test {
 protected:
  void SetUp() override {
    // The count is taken before the pipe is opened, so only CF objects made by the test body are
    // counted.
    live_ = TDECFGetLiveCount();
    ASSERT_EQ(::pipe(fds_), 0);
  }
  void TearDown() override {
    ::close(fds_[0]);
    ::close(fds_[1]);
    // This fails if a test leaked a source, timer or descriptor object, or released one too many.
    EXPECT_EQ(TDECFGetLiveCount(), live_);
  }
  // Makes a version-0 source whose perform appends the name of the mode the main loop is running
  // when it fires, so a test can check which mode dispatched it. The caller owns the returned
  // source and releases it.
  static CFRunLoopSourceRef Signalled(std::vector<std::string>* log, CFIndex order = 0) {
    CFRunLoopSourceContext ctx{};
    ctx.info = log;
    ctx.perform = [](void* info) {
      // CFRunLoopCopyCurrentMode follows the Copy rule, so the mode is released once its name has
      // been read.
      CFStringRef mode = CFRunLoopCopyCurrentMode(CFRunLoopGetMain());
      // The buffer starts empty and holds the mode names these tests use, well within 64 bytes.
      char buf[64] = "";
      CFStringGetCString(mode, buf, sizeof buf, kCFStringEncodingUTF8);
      CFRelease(mode);
      static_cast<std::vector<std::string>*>(info)->push_back(buf);
    };
    return CFRunLoopSourceCreate(nullptr, order, &ctx);
  }
  CFIndex live_ = 0;
  int fds_[2];
};

// One signal gives exactly one perform: the signal is used up by the run that handles it.
TEST_F(RunLoop, SignalledSourcePerformsOncePerSignal) {
  std::vector<std::string> log;
  CFRunLoopRef main = CFRunLoopGetMain();
  CFRunLoopSourceRef s = Signalled(&log);
  CFRunLoopAddSource(main, s, kCFRunLoopCommonModes);
  // With nothing signalled and no timers, the timeout is -1; once the source is signalled it drops
  // to 0, so a poll would not wait.
  EXPECT_EQ(TDERunLoopGetTimeout(main, kCFRunLoopDefaultMode), -1);
  CFRunLoopSourceSignal(s);
  EXPECT_EQ(TDERunLoopGetTimeout(main, kCFRunLoopDefaultMode), 0);
  // With returnAfterSourceHandled set, the run returns as soon as the perform has run once.
  EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 1, true), kCFRunLoopRunHandledSource);
  // The signal was used up, so this run waits the full 0.02 s and times out, and the log still
  // holds one entry.
  EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.02, true), kCFRunLoopRunTimedOut);
  EXPECT_EQ(log, std::vector<std::string>{"kCFRunLoopDefaultMode"});
  CFRunLoopSourceInvalidate(s);
  // Invalidating the source removes it from the loop, so no release is needed for the loop's
  // reference.
  EXPECT_FALSE(CFRunLoopContainsSource(main, s, kCFRunLoopDefaultMode));
  CFRelease(s);
  // With no sources or timers left in the mode, the run returns Finished instead of waiting.
  EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.02, true), kCFRunLoopRunFinished);
}

// A source added to the common modes is also performed in the modal mode, while a default-mode
// source waits for a run in the default mode.
TEST_F(RunLoop, CommonModesReachTheModalMode) {
  std::vector<std::string> common, plain;
  CFRunLoopRef main = CFRunLoopGetMain();
  CFRunLoopSourceRef c = Signalled(&common), p = Signalled(&plain);
  CFRunLoopAddSource(main, c, kCFRunLoopCommonModes);
  CFRunLoopAddSource(main, p, kCFRunLoopDefaultMode);
  CFRunLoopSourceSignal(c);
  CFRunLoopSourceSignal(p);
  // TDERunLoopDispatch returns true when it performed at least one source in the given mode.
  EXPECT_TRUE(TDERunLoopDispatch(main, kTDERunLoopModalMode));
  EXPECT_EQ(common, std::vector<std::string>{"TDERunLoopModalMode"});
  EXPECT_TRUE(plain.empty());  // waits for the default mode
  EXPECT_TRUE(TDERunLoopDispatch(main, kCFRunLoopDefaultMode));
  EXPECT_EQ(plain.size(), 1u);
  // Both signals have been used up, so a further dispatch performs nothing and returns false.
  EXPECT_FALSE(TDERunLoopDispatch(main, kCFRunLoopDefaultMode));
  CFRunLoopRemoveSource(main, c, kCFRunLoopCommonModes);
  CFRunLoopRemoveSource(main, p, kCFRunLoopDefaultMode);
  CFRelease(c);
  CFRelease(p);
}

// A descriptor callback fires once per enable: after it runs it is not watched again until
// callbacks are re-enabled.
TEST_F(RunLoop, DescriptorSourceIsOneShotUntilEnabled) {
  struct State {
    int fd;
    int fired = 0;
    CFOptionFlags types = 0;
  } state{fds_[0]};
  // Version 0 with null retain, release and copyDescription, so state is not retained and must
  // outlive f.
  CFFileDescriptorContext ctx{0, &state, nullptr, nullptr, nullptr};
  CFFileDescriptorRef f = CFFileDescriptorCreate(
      nullptr, fds_[0], false,
      [](CFFileDescriptorRef, CFOptionFlags types, void* info) {
        auto* st = static_cast<State*>(info);
        ++st->fired;
        st->types = types;
        char c;
        // Reads one byte per callback, so after the two-byte write one byte stays in the pipe.
        [[maybe_unused]] auto n = ::read(st->fd, &c, 1);
      },
      &ctx);
  CFRunLoopSourceRef s = CFFileDescriptorCreateRunLoopSource(nullptr, f, 0);
  CFRunLoopRef main = CFRunLoopGetMain();
  CFRunLoopAddSource(main, s, kCFRunLoopDefaultMode);

  // TDERunLoopGetDescriptors fills up to 4 entries and returns how many it wrote.
  TDERunLoopDescriptor watch[4];
  // Until callbacks are enabled the descriptor is not listed; only the loop's own wake-up entry at
  // index 0 is.
  EXPECT_EQ(TDERunLoopGetDescriptors(main, kCFRunLoopDefaultMode, watch, 4), 1);  // wake-up only
  CFFileDescriptorEnableCallBacks(f, kCFFileDescriptorReadCallBack);
  // Enabling the read callback adds the pipe's read end as entry 1, watched for POLLIN.
  ASSERT_EQ(TDERunLoopGetDescriptors(main, kCFRunLoopDefaultMode, watch, 4), 2);
  EXPECT_EQ(watch[1].fd, fds_[0]);
  EXPECT_EQ(watch[1].events, POLLIN);

  // Two bytes, so data is still readable after the first callback reads one.
  ASSERT_EQ(::write(fds_[1], "ab", 2), 2);
  EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 1, true), kCFRunLoopRunHandledSource);
  EXPECT_EQ(state.fired, 1);
  EXPECT_EQ(state.types, CFOptionFlags(kCFFileDescriptorReadCallBack));
  // One byte is still there, but the callback was not enabled again.
  EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.02, true), kCFRunLoopRunTimedOut);
  EXPECT_EQ(state.fired, 1);
  // Re-enabling the callback makes the remaining byte deliverable again, so the second run handles
  // it.
  CFFileDescriptorEnableCallBacks(f, kCFFileDescriptorReadCallBack);
  EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 1, true), kCFRunLoopRunHandledSource);
  EXPECT_EQ(state.fired, 2);

  // Invalidating the descriptor also invalidates its source and takes it out of the loop, so only
  // the test's own references are left to release.
  CFFileDescriptorInvalidate(f);
  EXPECT_FALSE(CFRunLoopSourceIsValid(s));
  EXPECT_FALSE(CFRunLoopContainsSource(main, s, kCFRunLoopDefaultMode));
  CFRelease(s);
  CFRelease(f);
}

// A one-shot and a repeating timer both fire in the default mode, and a stop requested before a
// run makes that run return Stopped.
TEST_F(RunLoop, TimersFireWhenDueAndStopEndsTheRun) {
  struct State {
    int fired = 0;
  } once, repeat;
  // The lambda captures nothing, so it converts to the plain timer callback pointer.
  auto count = [](CFRunLoopTimerRef, void* info) { ++static_cast<State*>(info)->fired; };
  CFRunLoopTimerContext c1{0, &once, nullptr, nullptr, nullptr},
      c2{0, &repeat, nullptr, nullptr, nullptr};
  CFAbsoluteTime now = CFAbsoluteTimeGetCurrent();
  // Interval 0 makes t1 one-shot; t2 repeats every 0.01 s.
  CFRunLoopTimerRef t1 = CFRunLoopTimerCreate(nullptr, now + 0.01, 0, 0, 0, count, &c1);
  CFRunLoopTimerRef t2 = CFRunLoopTimerCreate(nullptr, now + 0.01, 0.01, 0, 0, count, &c2);
  CFRunLoopRef main = CFRunLoopGetMain();
  CFRunLoopAddTimer(main, t1, kCFRunLoopDefaultMode);
  // t2 is added to the common modes but still fires during a default-mode run.
  CFRunLoopAddTimer(main, t2, kCFRunLoopCommonModes);
  // The first timer is due 0.01 s after now, so the timeout in milliseconds lies between 0 and 10.
  int due = TDERunLoopGetTimeout(main, kCFRunLoopDefaultMode);
  EXPECT_GE(due, 0);
  EXPECT_LE(due, 10);
  // With returnAfterSourceHandled false, the run keeps firing timers until 0.2 s have passed; at a
  // 0.01 s interval, 3 firings is a loose lower bound.
  EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.2, false), kCFRunLoopRunTimedOut);
  EXPECT_EQ(once.fired, 1);
  EXPECT_FALSE(CFRunLoopTimerIsValid(t1));  // a one-shot timer is done after it fires
  EXPECT_GE(repeat.fired, 3);

  // The stop is requested before the run, and the run returns Stopped instead of waiting 5 s.
  CFRunLoopStop(main);
  EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 5, false), kCFRunLoopRunStopped);
  // t2 repeats and stays valid, so it is invalidated before release; t1 was already invalidated by
  // firing.
  CFRunLoopTimerInvalidate(t2);
  CFRelease(t1);
  CFRelease(t2);
}

// Sources and timers alike: in a mode once however often they are added, out of it only when
// removed from that mode, with the loop's reference taken and given back; a source is told of
// each.
TEST_F(RunLoop, AddedOncePerModeAndRemovedFromThatModeOnly) {
  // Counts the schedule and cancel callbacks the source receives.
  struct Told {
    int scheduled = 0, cancelled = 0;
  } told;
  CFRunLoopSourceContext ctx{};
  ctx.info = &told;
  ctx.schedule = [](void* info, CFRunLoopRef, CFStringRef) {
    ++static_cast<Told*>(info)->scheduled;
  };
  ctx.cancel = [](void* info, CFRunLoopRef, CFStringRef) { ++static_cast<Told*>(info)->cancelled; };
  CFRunLoopSourceRef source = CFRunLoopSourceCreate(nullptr, 0, &ctx);
  // Due an hour from now, so the timer never fires during the test; it has no context.
  CFRunLoopTimerRef timer = CFRunLoopTimerCreate(
      nullptr, CFAbsoluteTimeGetCurrent() + 3600, 0, 0, 0, [](CFRunLoopTimerRef, void*) {},
      nullptr);
  CFRunLoopRef main = CFRunLoopGetMain();
  const CFStringRef other = kTDERunLoopModalMode;

  // The same add and remove sequence runs for the source and the timer through this table.
  struct Kind {
    const char* what;
    CFTypeRef item;
    std::function<void(CFStringRef)> add, remove;
  } kinds[] = {
      {"source", source, [&](CFStringRef m) { CFRunLoopAddSource(main, source, m); },
       [&](CFStringRef m) { CFRunLoopRemoveSource(main, source, m); }},
      {"timer", timer, [&](CFStringRef m) { CFRunLoopAddTimer(main, timer, m); },
       [&](CFStringRef m) { CFRunLoopRemoveTimer(main, timer, m); }},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.what);
    k.add(kCFRunLoopDefaultMode);
    k.add(kCFRunLoopDefaultMode);
    // The count is the test's reference plus one for the loop: the second add in the same mode
    // takes no further reference.
    EXPECT_EQ(CFGetRetainCount(k.item), 2);
    k.add(other);
    // Each mode the item is in holds its own reference.
    EXPECT_EQ(CFGetRetainCount(k.item), 3);
    k.remove(kCFRunLoopCommonModes);  // a mode it was never added to
    EXPECT_EQ(CFGetRetainCount(k.item), 3);
    k.remove(kCFRunLoopDefaultMode);
    EXPECT_EQ(CFGetRetainCount(k.item), 2);
    // A second removal from a mode it is no longer in changes nothing.
    k.remove(kCFRunLoopDefaultMode);
    EXPECT_EQ(CFGetRetainCount(k.item), 2);
    k.remove(other);
    EXPECT_EQ(CFGetRetainCount(k.item), 1);
  }
  // Schedule ran once per mode it was added to (default and other) and cancel once per real
  // removal; the repeated adds and removes called neither.
  EXPECT_EQ(told.scheduled, 2);
  EXPECT_EQ(told.cancelled, 2);
  EXPECT_FALSE(CFRunLoopContainsSource(main, source, kCFRunLoopDefaultMode));
  // Removed from every mode, neither is the loop's any more: invalidating touches no loop.
  CFRunLoopSourceInvalidate(source);
  CFRunLoopTimerInvalidate(timer);
  // Invalidation after every removal calls cancel no more, since the source is in no loop.
  EXPECT_EQ(told.cancelled, 2);
  CFRelease(source);
  CFRelease(timer);
}

}  // namespace
