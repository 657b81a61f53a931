// gtest main for tests that need no window.  The runtime's resource and plug-in folders are
// those of the build.
#include <gtest/gtest.h>

#include "runtime/Runtime.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  rt::RuntimeInit(argv[0]);
  rt::SetResourceFolder(TDE_TEST_RESOURCE_DIR);
  rt::SetPluginFolder(TDE_TEST_PLUGIN_DIR);
  return RUN_ALL_TESTS();
}
