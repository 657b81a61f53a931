#include "gui/Application.h"

#include <QScopeGuard>

#include "gui/MenuItem.h"
#include "gui/Window.h"
#include "gui/detail/AutoQuit.h"
#include "gui/detail/MenuBuilder.h"
#include "runtime/Runtime.h"

// The project's version, from the project() line of the top CMakeLists.txt.
#ifndef TDE_VERSION
#error "TDE_VERSION must come from the build (framework/CMakeLists.txt)"
#endif

String Application::ShortVersion() const { return TDE_VERSION; }
rt::Ref<MenuBar> Application::GetMenuBar() const { return menuBar_; }
void Application::SetMenuBar(rt::Ref<MenuBar> bar) {
  menuBar_ = std::move(bar);
  fw::ApplicationMenuBarChanged();
}

namespace {
bool g_quitting = false;
}  // namespace

namespace fw {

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
    if (!windows.back()->CloseRequested(true)) return;
  }
  rt::RuntimeQuit(status);
}
