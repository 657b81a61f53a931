#include "gui/GuiApplication.h"

#include <QApplication>
#include <QMessageBox>

#include "gui/Dialogs.h"
#include "gui/MainRunLoopBridge.h"
#include "gui/Window.h"
#include "gui/detail/ClosedWindows.h"
#include "gui/detail/Convert.h"
#include "gui/detail/DesignLook.h"
#include "gui/detail/DesktopIdentity.h"
#include "gui/detail/ToolkitApplication.h"
#include "gui/detail/WindowManagerFocus.h"
#include "runtime/Runtime.h"

struct GuiApplication::Impl {
  Impl(int& argc, char** argv) : app(argc, argv) {}
  fw::ToolkitApplication app;
  // The platform's main run loop (the plug-ins' notification sources) runs inside Qt's.
  MainRunLoopBridge runLoop;
};

GuiApplication::GuiApplication(int& argc, char** argv) : impl_(std::make_unique<Impl>(argc, argv)) {
  QApplication::setApplicationName("Tarrowick Display Editor");
  fw::UseDesignLook();
  fw::ApplyDesktopIdentity();
  fw::FollowWindowManagerFocus();
  // Closing a window is the program's matter (AutoQuit), not the toolkit's.
  QApplication::setQuitOnLastWindowClosed(false);
  rt::SetEventLoop({
      [] {
        QApplication::exec();
        fw::DestroyClosedWindowsNow();
      },
      [] { QApplication::exit(0); },
      [](const std::string& text) { MsgBox(text, kMsgIconStop, "Unhandled exception"); },
  });
}

GuiApplication::~GuiApplication() {
  rt::SetEventLoop({});
  // Windows go before the toolkit does.
  Window::DestroyAll();
}
