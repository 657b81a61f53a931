// The closed windows that wait for their event loop to finish before they are destroyed.
#include "gui/detail/ClosedWindows.h"

#include <QThread>
#include <QTimer>
#include <vector>

#include "gui/Window.h"

namespace {

// A closed window waits here until the event loop that was running when it closed (its
// level) is back in control: a modal loop opened by the handler that closed it must not
// destroy it under that handler.  Level 0 means it closed outside any loop.
struct Doomed {
  int level;
  std::shared_ptr<Window> window;
};
std::vector<Doomed> g_doomed;
bool g_flushScheduled = false;
constexpr int kNestedRetryMs = 50;

void ScheduleFlush(int delayMs);

void FlushDue() {
  g_flushScheduled = false;
  const int level = QThread::currentThread()->loopLevel();
  std::vector<Doomed> due, waiting;
  for (auto& d : g_doomed)
    (d.level == 0 || d.level >= level ? due : waiting).push_back(std::move(d));
  g_doomed = std::move(waiting);
  due.clear();  // destroys them; a destructor may close or doom others
  if (!g_doomed.empty()) ScheduleFlush(kNestedRetryMs);
}

void ScheduleFlush(int delayMs) {
  if (g_flushScheduled) return;
  g_flushScheduled = true;
  QTimer::singleShot(delayMs, [] { FlushDue(); });
}

}  // namespace

namespace fw {

void DestroyLater(std::shared_ptr<Window> window) {
  g_doomed.push_back({QThread::currentThread()->loopLevel(), std::move(window)});
  ScheduleFlush(0);
}

void DestroyClosedWindowsNow() {
  auto doomed = std::move(g_doomed);
  g_doomed.clear();
  doomed.clear();
}

}  // namespace fw
