#include "gui/Application.h"

#include <QDesktopServices>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <vector>

#include "gui/MenuItem.h"
#include "gui/Window.h"
#include "gui/detail/Convert.h"
#include "gui/detail/MenuBuilder.h"
#include "runtime/Runtime.h"

// The project's version, from the project() line of the top CMakeLists.txt.
#ifndef TDE_VERSION
#error "TDE_VERSION must come from the build (framework/CMakeLists.txt)"
#endif

String Application::ShortVersion() const { return TDE_VERSION; }
rt::Ref<MenuBar> Application::GetMenuBar() const { return menuBar_; }
void Application::SetMenuBar(rt::Ref<MenuBar> bar) { menuBar_ = std::move(bar); }

namespace {
bool g_quitting = false;
std::function<void(const String&)> g_showURL;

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

void WindowClosed() {
  if (g_quitting || !Window::OpenWindows().empty()) return;
  auto app = rt::Cast<Application>(rt::getAppObject());
  if (app && app->AutoQuit()) rt::RuntimeQuit(0);
}

}  // namespace fw

void Quit(int status) {
  if (g_quitting) return;
  g_quitting = true;
  const auto reset = qScopeGuard([] { g_quitting = false; });
  // Newest first, each asked once; the list is read afresh each time, since a CancelClose
  // that shows a dialog lets other windows close meanwhile.
  for (;;) {
    auto windows = Window::OpenWindows();
    if (windows.empty()) break;
    if (!windows.back()->_CloseRequested(true)) return;
  }
  rt::RuntimeQuit(status);
}

void SetShowURLHandler(std::function<void(const String&)> handler) {
  g_showURL = std::move(handler);
}

void ShowURL(const String& url) {
  if (g_showURL) {
    g_showURL(url);
    return;
  }
  QDesktopServices::openUrl(QUrl(fw::Q(url)));
}
