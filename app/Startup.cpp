#include "app/Startup.h"

#include <csignal>
#include <exception>

#include "app/App.h"
#include "app/Main.h"
#include "app/MainMenuBar.h"
#include "link/MyMacUSBNotificationKWX.h"
#include "runtime/PluginHost.h"
#include "runtime/Runtime.h"

void RuntimePerformInitializers() { MyMacUSBNotificationKWX::RegisterClass(); }

void RuntimePerformFinalizers() { MainMenuBar::ReleaseInstance(); }

void _NewAppInstance() {
  rt::Ref<App> app = rt::New<App>();
  app->Constructor();
  app->SetMenuBar(MainMenuBar::Instance());
  rt::RuntimeRegisterAppObject(app);
}

void _EarlyStartup() {
  rt::RuntimeInitExternalClasses();
  InitPluginEntrypoints();
  rt::ResolvePluginClasses();
  _NewAppInstance();
}

void _MakeDefaultView() { (void)Main::Instance(); }

int _LateStartup() {
  _MakeDefaultView();
  return 0;
}

void _Main() {
  try {
    rt::RuntimeSetRBVersion(rt::kHostVersion);
    _EarlyStartup();
    rt::RunFrameworkInitialization(_LateStartup);
    rt::RuntimeRun();
  } catch (...) {
    rt::RuntimeUnhandledException(std::current_exception());
  }
}

void IgnoreFileSizeSignal() {
  // A write past the file-size limit then fails like a full disk, and the save says so,
  // instead of ending the program with the user's unsaved rows.  Standard error counts too:
  // the toolkit writes its warnings there from its first moment, and a session log is a file.
  std::signal(SIGXFSZ, SIG_IGN);
}

int RunProgram(const char* argv0) {
  IgnoreFileSizeSignal();
  rt::RuntimeInit(argv0);
  RuntimePerformInitializers();
  _Main();
  RuntimePerformFinalizers();
  return rt::RuntimeExit();
}
