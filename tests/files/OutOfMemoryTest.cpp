// Running out of memory inside a handler, in the editor started as its main() starts it and then
// held to an address-space limit as `prlimit --as` holds a running one: a file action fails as
// that action fails, and the editor keeps its rows and goes on.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "ProbeRun.h"
#include "Sanitized.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testfiles::ProbeRun;
using testfiles::ReadBytes;
using testfiles::TempFolder;

TEST(OutOfMemory, FileOpenAndSaveFailAsThemselvesAndTheEditorKeepsItsRows) {
  if (Sanitized()) GTEST_SKIP() << "the sanitizer's allocator reserves the address space";
  TempFolder dir, logDir;
  const fs::path target = dir / "m.qmx";

  const ProbeRun run = testfiles::RunProbe(TDE_OUT_OF_MEMORY_PROBE, target, logDir / "stderr.log");

  ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status) << "\n"
                                     << run.errors;
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.errors;
  EXPECT_EQ(run.output,
            "start: row HELLO, unsaved\n"
            "message: Open file Failed!\n"
            "open: row HELLO, unsaved\n"
            "message: Save file Faild!\n"
            "save: row HELLO, unsaved\n"
            "save that fits: row HELLO, saved\n");
  EXPECT_EQ(ReadBytes(target).substr(0, 26), "1|1 sec|3|1|Scroll|HELLO|1");
}

}  // namespace
