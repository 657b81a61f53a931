// gtest main for widget tests: a GuiApplication on the platform the environment names
// (offscreen unless it names another), the build's resource and plug-in folders, and every
// window destroyed between tests.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gui/GuiApplication.h"
#include "gui/Window.h"
#include "runtime/Runtime.h"

namespace {
class DestroyWindowsAfterEachTest : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override { Window::DestroyAll(); }
};
}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testing::InitGoogleTest(&argc, argv);
  rt::RuntimeInit(argv[0]);
  rt::SetResourceFolder(TDE_TEST_RESOURCE_DIR);
  rt::SetPluginFolder(TDE_TEST_PLUGIN_DIR);
  GuiApplication gui(argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new DestroyWindowsAfterEachTest);
  return RUN_ALL_TESTS();
}
