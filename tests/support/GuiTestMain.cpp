// gtest main for widget tests: a GuiApplication on the platform the environment names
// (offscreen under CTest), the resource folder of the build, and every window destroyed
// between tests.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gui/GuiApplication.h"
#include "gui/Window.h"
#include "runtime/Runtime.h"

namespace {
class DestroyWindowsAfterEachTest : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override { Window::_DestroyAll(); }
};
}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testing::InitGoogleTest(&argc, argv);
  rt::RuntimeInit(argv[0]);
  if (const char* res = std::getenv("TDE_RESOURCE_DIR")) rt::SetResourceFolder(res);
  if (const char* plugins = std::getenv("TDE_PLUGIN_DIR")) rt::SetPluginFolder(plugins);
  GuiApplication gui(argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new DestroyWindowsAfterEachTest);
  return RUN_ALL_TESTS();
}
