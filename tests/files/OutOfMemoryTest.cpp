// Running out of memory inside a handler, in the editor started as its main() starts it and then
// held to an address-space limit as `prlimit --as` holds a running one: a file action fails as
// that action fails, and the editor keeps its rows and goes on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testfiles::ReadBytes;
using testfiles::TempFolder;

struct ProbeRun {
  int status = -1;
  std::string output;
  std::string errors;
};

ProbeRun RunProbe(const fs::path& target, const fs::path& logFile) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (log < 0 || ::dup2(log, STDERR_FILENO) < 0) ::_exit(126);
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::execl(TDE_OUT_OF_MEMORY_PROBE, TDE_OUT_OF_MEMORY_PROBE, target.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  ProbeRun result;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    result.output.append(buffer, size_t(n));
  }
  ::close(out[0]);
  ::waitpid(pid, &result.status, 0);
  result.errors = ReadBytes(logFile);
  return result;
}

bool Sanitized() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#else
  return false;
#endif
}

TEST(OutOfMemory, FileOpenAndSaveFailAsThemselvesAndTheEditorKeepsItsRows) {
  if (Sanitized()) GTEST_SKIP() << "the sanitizer's allocator reserves the address space";
  TempFolder dir, logDir;
  const fs::path target = dir / "m.qmx";

  const ProbeRun run = RunProbe(target, logDir / "stderr.log");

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
