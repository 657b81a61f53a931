#include "gui/Application.h"

#include <QDesktopServices>
#include <QTimer>
#include <QUrl>
#include <vector>

#include "gui/MenuItem.h"
#include "gui/Window.h"
#include "gui/detail/Convert.h"
#include "gui/detail/MenuBuilder.h"
#include "runtime/Runtime.h"

#ifndef TDE_VERSION
#define TDE_VERSION "0.0.0"
#endif

String Application::ShortVersion() const { return TDE_VERSION; }
rt::Ref<MenuBar> Application::GetMenuBar() const { return menuBar_; }
void Application::SetMenuBar(rt::Ref<MenuBar> bar) { menuBar_ = std::move(bar); }

namespace {
bool g_quitting = false;
std::function<void(const String&)> g_showURL;
std::vector<std::shared_ptr<Window>> g_doomed;
bool g_flushScheduled = false;

void FlushDoomed() {
  g_flushScheduled = false;
  auto doomed = std::move(g_doomed);
  g_doomed.clear();
  doomed.clear();
}
}  // namespace

namespace fw {

void DestroyLater(std::shared_ptr<Window> window) {
  g_doomed.push_back(std::move(window));
  if (!g_flushScheduled) {
    g_flushScheduled = true;
    QTimer::singleShot(0, [] { FlushDoomed(); });
  }
}

void DestroyClosedWindowsNow() { FlushDoomed(); }

void WindowClosed() {
  if (g_quitting || !Window::OpenWindows().empty()) return;
  auto app = rt::Cast<Application>(rt::getAppObject());
  if (app && app->AutoQuit()) rt::RuntimeQuit(0);
}

}  // namespace fw

void Quit(int status) {
  if (g_quitting) return;
  g_quitting = true;
  auto windows = Window::OpenWindows();
  bool refused = false;
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (!(*it)->_CloseRequested(true)) {
      refused = true;
      break;
    }
  g_quitting = false;
  if (!refused) rt::RuntimeQuit(status);
}

void SetShowURLHandler(std::function<void(const String&)> handler) { g_showURL = std::move(handler); }

void ShowURL(const String& url) {
  if (g_showURL) {
    g_showURL(url);
    return;
  }
  QDesktopServices::openUrl(QUrl(fw::Q(url)));
}
