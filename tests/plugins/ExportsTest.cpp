// A plug-in built from the support code exports REALPluginMain and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DynamicSymbols.h"

namespace {

TEST(PluginExports, OnlyThePluginMainIsExported) {
  for (const char* name : {"testwidget.so", "oldwidget.so"}) {
    auto symbols = DefinedDynamicSymbols(std::string(TDE_TEST_PLUGIN_DIR) + "/" + name);
    EXPECT_EQ(symbols, std::vector<std::string>{"REALPluginMain"}) << name;
  }
}

}  // namespace
