// A save that the file-size limit stops is a failed save: the editor, started as its main()
// starts it with the limit set and SIGXFSZ at its default, says "Save file Faild!", keeps the
// row and the file that was there, and goes on to quit normally, asking first.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ProbeRun.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testfiles::ProbeRun;
using testfiles::ReadBytes;
using testfiles::TempFolder;
using testfiles::WriteBytes;

// The probe saving to `target` under a file-size limit of `limit` bytes, as
// `prlimit --fsize=LIMIT` would start it, its standard error going to `logFile`.
ProbeRun SaveUnderLimit(const fs::path& target, const fs::path& logFile, rlim_t limit) {
  // Standard error is a file under the same limit, as a session log is, and the toolkit writes
  // to it from its start: here the lines about every plug-in it looks at.
  return testfiles::RunProbe(TDE_SAVE_PROBE, target, logFile, [limit] {
    ::setenv("QT_DEBUG_PLUGINS", "1", 1);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit small{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &small);
  });
}

TEST(FileSizeLimit, ASaveBeyondItFailsAndTheEditorKeepsTheRow) {
  const std::string old = "1|1 sec|3|1|Scroll|OLD|1\n";  // within the limit
  for (const char* kind : {"new file", "replaced", "written in place"}) {
    SCOPED_TRACE(kind);
    TempFolder dir;
    const fs::path target = dir / "m.qmx";
    if (std::string(kind) != "new file") WriteBytes(target, old);
    if (std::string(kind) == "written in place") fs::create_hard_link(target, dir / "other.qmx");
    const std::vector<std::string> entries = dir.Entries();

    TempFolder logDir;
    const ProbeRun run = SaveUnderLimit(target, logDir / "stderr.log", 64);

    ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status);
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
    // The row is in no file, so quitting asks.
    EXPECT_EQ(run.output,
              "message: Save file Faild!\nrow: HELLO\nmessage: Save to file before Exit?\n");
    EXPECT_EQ(dir.Entries(), entries);
    if (!entries.empty()) {
      EXPECT_EQ(ReadBytes(target), old);
    }
  }
}

}  // namespace
