// A save that the file-size limit stops is a failed save: the editor, started as its main()
// starts it with the limit set and SIGXFSZ at its default, says "Save file Faild!", keeps the
// row and the file that was there, and goes on to quit normally, asking first.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testfiles::ReadBytes;
using testfiles::TempFolder;
using testfiles::WriteBytes;

struct ProbeRun {
  int status = -1;
  std::string output;
};

// The probe saving to `target` under a file-size limit of `limit` bytes, as
// `prlimit --fsize=LIMIT` would start it, its standard error going to `logFile`.
ProbeRun SaveUnderLimit(const fs::path& target, const fs::path& logFile, rlim_t limit) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Standard error is a file under the same limit, as a session log is, and the toolkit
    // writes to it from its start: here the lines about every plug-in it looks at.
    const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (log < 0 || ::dup2(log, STDERR_FILENO) < 0) ::_exit(126);
    ::setenv("QT_DEBUG_PLUGINS", "1", 1);
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit noCore{0, 0}, small{limit, limit};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::setrlimit(RLIMIT_FSIZE, &small);
    ::execl(TDE_SAVE_PROBE, TDE_SAVE_PROBE, target.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  ProbeRun run;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    run.output.append(buffer, size_t(n));
  }
  ::close(out[0]);
  ::waitpid(pid, &run.status, 0);
  return run;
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
