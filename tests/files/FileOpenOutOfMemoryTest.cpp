// File > Open when memory runs out part-way through the file: the lines read before are dropped
// with the rest, so that no row changes beside "Open file Failed!".  This program's operator new
// fails once on demand, for a request of one size made on the main thread: the copy of one line
// of the file as the reader takes it in.
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>

#include "BlankRowLines.h"
#include "MainWindowFixture.h"
#include "TempFolder.h"

namespace {

const std::thread::id g_mainThread = std::this_thread::get_id();
std::atomic<size_t> g_failingSize{0};  // 0: none
std::atomic<int> g_failures{0};

void* Allocate(std::size_t size) {
  if (size == g_failingSize.load() && std::this_thread::get_id() == g_mainThread &&
      g_failingSize.exchange(0) == size) {
    ++g_failures;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

// Every form that allocates with malloc is replaced, so that each block goes back the way it
// came, under the sanitizers too.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept {
  return operator new(size, nothrow);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using FileOpenOutOfMemory = MainWindowFixture;

TEST_F(FileOpenOutOfMemory, RunningOutPartWayThroughTheFileChangesNoRow) {
  // A fourth line of a length that nothing else asks memory for.
  const std::string fourth = "4|1 sec|3|1|Scroll|" + std::string(1234, 'Q') + "|1";
  const std::string file =
      "1|5 sec|4|2|Hold|ONE|1\n2|5 sec|4|2|Hold|TWO|1\n"
      "3|5 sec|4|2|Hold|THREE|1\n" +
      fourth + "\n" + testfiles::BlankRowLines(5);
  testfiles::TempFolder dir;
  testfiles::WriteBytes(dir / "m.qmx", file);
  for (int i = 0; i < 8; ++i) SetRow(i, {"R" + std::to_string(i + 1), kScroll, 0, 0, 0, 0});
  w.flag_saved = true;
  const std::vector<RowState> before = Rows();
  dialogs.paths.push_back((dir / "m.qmx").string());

  g_failures = 0;
  g_failingSize = fourth.size() + 1;  // the line's characters and their terminating zero
  EXPECT_TRUE(w._FileOpen_Action());
  g_failingSize = 0;

  ASSERT_EQ(g_failures, 1) << "memory did not run out as the fourth line was read";
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(dialogs.Messages(), std::vector<String>{"Open file Failed!"});
  EXPECT_EQ(w.Lbl_FileName().Text(), "File Opened: " + (dir / "m.qmx").string());
  EXPECT_TRUE(w.flag_saved);  // no row read: the state it found
}

}  // namespace
