// Cold starts of the editor beside an adapter that is there before it starts, as remote-sim's
// fake adapter is: every start finds it, shows it connected and opens its port.  Each start is
// a new process (ColdStartProbe.cpp) under the testbed made here.  A few starts show that a
// start does not depend on what an earlier one left behind; a hunt for a rare ordering on a
// loaded machine sets TDE_COLD_STARTS to many more (TDE_COLD_STARTS=100 ctest -R ColdStart).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "FakeAdapterBed.h"

using tde::test::FakeAdapterBed;

namespace {

int Starts() {
  const char* n = std::getenv("TDE_COLD_STARTS");
  return n && std::atoi(n) > 0 ? std::atoi(n) : 3;
}

// What one start of the probe printed.
std::string StartOnce() {
  std::string out;
  FILE* p = popen("'" TDE_COLD_START_PROBE "' 2>/dev/null", "r");
  if (!p) return "cannot start the probe";
  char buf[256];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  if (int status = pclose(p); status != 0) out += "exit status " + std::to_string(status) + "\n";
  return out;
}

TEST(ColdStart, EveryStartFindsTheAdapterThatWasThereFirst) {
  if (!FakeAdapterBed::Active()) GTEST_SKIP() << "run under umockdev-wrapper";
  FakeAdapterBed bed;
  bed.AddFtdiAdapter("A1B2C3");
  const std::string connected =
      "status: Remote control connected successfully!\n"
      "port: open\n";
  std::map<std::string, int> outcomes;
  const int starts = Starts();
  for (int i = 0; i < starts; ++i) ++outcomes[StartOnce()];
  EXPECT_EQ(outcomes, (std::map<std::string, int>{{connected, starts}}));
}

}  // namespace
