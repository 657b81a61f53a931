// A plug-in built from the support code exports REALPluginMain and nothing else.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> DefinedDynamicSymbols(const std::string& library) {
  std::vector<std::string> names;
  std::string command = "nm -D --defined-only '" + library + "'";
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return names;
  char line[512];
  while (std::fgets(line, sizeof line, p)) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    names.push_back(s.substr(s.find_last_of(' ') + 1));
  }
  EXPECT_EQ(::pclose(p), 0) << command;
  return names;
}

TEST(ExportsTest, OnlyThePluginMainIsExported) {
  for (const char* name : {"testwidget.so", "oldwidget.so"}) {
    auto symbols = DefinedDynamicSymbols(std::string(TDE_TEST_PLUGIN_DIR) + "/" + name);
    EXPECT_EQ(symbols, std::vector<std::string>{"REALPluginMain"}) << name;
  }
}

}  // namespace
