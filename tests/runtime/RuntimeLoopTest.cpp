// The runtime's event loop and its report of an exception that no handler caught.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Runtime.h"

namespace {

// A stand-in for the GUI's loop: `run` plays the events it is given.
struct FakeLoop {
  // Played in order by the installed run callback.
  std::vector<std::function<void()>> events;
  // How many times the run callback and the stop callback were called.
  int runs = 0, stops = 0;
  // Each text handed to the report callback, in order.
  std::vector<std::string> reports;

  // Installs the run, stop and report callbacks. Run plays the events through the runtime's
  // exception wrapper and stops early once a stop is counted. Every callback captures this, so the
  // loop must be uninstalled before the fixture is destroyed.
  void Install() {
    rt::SetEventLoop({[this] {
                        ++runs;
                        for (auto& e : events) {
                          if (stops) break;
                          rt::_CallFunctionWithExceptionHandling(e);
                        }
                      },
                      [this] { ++stops; },
                      [this](const std::string& text) { reports.push_back(text); }});
  }
};

class RuntimeLoop : public testing::Test {
 protected:
  void SetUp() override {
    rt::RuntimeInit(nullptr);
    loop.Install();
  }
  // Empty callbacks, so no later test reaches this fixture's destroyed loop.
  void TearDown() override { rt::SetEventLoop({}); }
  FakeLoop loop;
};

TEST_F(RuntimeLoop, AnEscapedExceptionEndsTheLoopAndReachesTheCallerOfRun) {
  bool later = false;
  // The first event throws, and the second must never be played.
  loop.events = {[] { throw rt::OutOfBoundsException("row 9"); }, [&] { later = true; }};
  EXPECT_THROW(rt::RuntimeRun(), rt::OutOfBoundsException);
  EXPECT_EQ(loop.stops, 1);
  EXPECT_FALSE(later);
  EXPECT_TRUE(loop.reports.empty());  // reporting is the caller's (start-up's) matter
}

TEST_F(RuntimeLoop, AnExceptionBeforeTheLoopIsReportedOnceAndTheLoopNeverStarts) {
  // The wrapper returns false when the function threw. The later direct report must not add a
  // second report, and it must not start the loop either.
  EXPECT_FALSE(rt::_CallFunctionWithExceptionHandling([] { throw rt::NilObjectException(); }));
  rt::RuntimeUnhandledException(rt::IOException("second"));
  rt::RuntimeRun();
  EXPECT_EQ(loop.runs, 0);
  ASSERT_EQ(loop.reports.size(), 1u);
  EXPECT_NE(loop.reports[0].find("NilObjectException"), std::string::npos);
  // A caught exception before the loop leaves a nonzero exit code.
  EXPECT_NE(rt::RuntimeExit(), 0);
}

TEST_F(RuntimeLoop, QuitOutsideTheLoopAsksTheToolkitForNothing) {
  // No loop is running, so this quit must not call stop; the later quit's code 0 replaces this 3.
  rt::RuntimeQuit(3);
  EXPECT_EQ(loop.stops, 0);
  loop.events = {[] { rt::RuntimeQuit(0); }};
  rt::RuntimeRun();
  EXPECT_EQ(loop.stops, 1);
  EXPECT_EQ(rt::RuntimeExit(), 0);
}

}  // namespace
