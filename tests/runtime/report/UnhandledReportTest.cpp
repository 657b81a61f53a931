// The report of an exception that no handler caught, when memory has run out: it reaches
// standard error all the same, once, and a report box that cannot be had ends nothing; a handler
// runs and fails with no memory to spare.  This program's operator new fails on demand; the
// toolkit is not involved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Runtime.h"

namespace {
bool g_starved = false;
}  // namespace

void* operator new(std::size_t size) {
  if (!g_starved)
    if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// What reaches standard error while `fn` runs with no memory to be had, or with memory.
std::string StandardErrorOf(bool starved, const std::function<void()>& fn) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "no pipe";
  const int saved = ::dup(STDERR_FILENO);
  ::dup2(pipeFds[1], STDERR_FILENO);
  ::close(pipeFds[1]);
  g_starved = starved;
  fn();
  g_starved = false;
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    out.append(buffer, size_t(n));
  ::close(pipeFds[0]);
  return out;
}

class UnhandledReport : public testing::Test {
 protected:
  void SetUp() override {
    rt::RuntimeInit(nullptr);
    rt::SetEventLoop({[] {}, [] {},
                      [this](const std::string& text) {
                        if (boxRunsOut) throw std::bad_alloc();
                        boxes.push_back(text);
                      }});
  }
  void TearDown() override { rt::SetEventLoop({}); }

  std::vector<std::string> boxes;
  bool boxRunsOut = false;
};

TEST_F(UnhandledReport, WithNoMemoryLeftStandardErrorHearsOfItOnce) {
  struct Case {
    const char* name;
    std::function<void()> raise;
    std::string said;
  };
  const rt::IOException io("write failed");  // made while there is memory
  for (const Case& c : {
           Case{"out of memory", [] { rt::RuntimeUnhandledException(std::bad_alloc()); },
                "std::bad_alloc"},
           Case{"a runtime exception", [&] { rt::RuntimeUnhandledException(io); }, "write failed"},
       }) {
    SCOPED_TRACE(c.name);
    rt::RuntimeInit(nullptr);
    boxes.clear();

    const std::string said = StandardErrorOf(true, [&] {
      c.raise();
      c.raise();
    });

    EXPECT_EQ(said, "An exception was not handled, and no memory was left to report it.\n" +
                        c.said + "\n");
    EXPECT_TRUE(boxes.empty());
    EXPECT_NE(rt::RuntimeExit(), 0);
  }
}

// An event handler runs with no memory to spare: nothing is made for it before it runs, and its
// failure is told without any.
TEST_F(UnhandledReport, AHandlerRunsAndFailsWithNoMemoryToSpare) {
  int a = 0, b = 0, c = 0, d = 0;  // more than a callable object holds without memory of its own
  bool ran = false, failed = false;
  const std::string said = StandardErrorOf(true, [&] {
    ran = rt::_CallFunctionWithExceptionHandling([&] { a = b = c = d = 1; });
    failed = !rt::_CallFunctionWithExceptionHandling([&] {
      a = b = c = d = 2;
      throw std::bad_alloc();
    });
  });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(failed);
  EXPECT_EQ(a + b + c + d, 8);
  EXPECT_EQ(said,
            "An exception was not handled, and no memory was left to report it.\n"
            "std::bad_alloc\n");
}

TEST_F(UnhandledReport, OutOfMemoryIsNamedAsTheRuntimesClassWhenTheWordsCanBeHad) {
  const std::string said =
      StandardErrorOf(false, [] { rt::RuntimeUnhandledException(std::bad_alloc()); });
  const std::string text =
      "An exception of class OutOfMemoryException was not handled.\n"
      "std::bad_alloc";
  EXPECT_EQ(said, text + "\n");
  EXPECT_EQ(boxes, std::vector<std::string>{text});
}

TEST_F(UnhandledReport, ABoxThatCannotBeHadLeavesTheReportOnStandardError) {
  boxRunsOut = true;
  std::string said;
  EXPECT_NO_THROW(said = StandardErrorOf(
                      false, [] { rt::RuntimeUnhandledException(rt::NilObjectException()); }));
  EXPECT_EQ(said, "An exception of class NilObjectException was not handled.\n");
  EXPECT_NE(rt::RuntimeExit(), 0);
}

}  // namespace
