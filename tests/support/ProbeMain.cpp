#include "ProbeMain.h"

#include <cstdlib>

#include "app/Startup.h"
#include "gui/GuiApplication.h"
#include "runtime/Runtime.h"

int RunAsMain(int argc, char** argv, const std::function<void()>& setUp) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  IgnoreFileSizeSignal();
  GuiApplication gui(argc, argv);
  rt::SetResourceFolder(TDE_TEST_RESOURCE_DIR);
  rt::SetPluginFolder(TDE_TEST_PLUGIN_DIR);
  setUp();
  return RunProgram(argv[0]);
}
