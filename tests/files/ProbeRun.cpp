/*
 * Forks a child whose standard error goes to the log file and standard output down a pipe, then
 * execs the probe; the parent reads the pipe to end of file, reaps the child, then reads the log.
 * A failed pipe or fork returns a default ProbeRun with status -1.
 */
#include "ProbeRun.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "TempFolder.h"

namespace testfiles {

ProbeRun RunProbe(const char* program, const std::filesystem::path& target,
                  const std::filesystem::path& logFile, const std::function<void()>& setUpChild) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(out[0]);
    ::close(out[1]);
    return {};
  }
  if (pid == 0) {
    const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Exit status 126 means the log could not be set up; 127 means execl failed.
    if (log < 0 || ::dup2(log, STDERR_FILENO) < 0) ::_exit(126);
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    if (setUpChild) setUpChild();
    ::execl(program, program, target.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  ProbeRun run;
  char buffer[4096];
  // read gives 0 only once every write end is closed, so the parent must close out[1] first.
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    run.output.append(buffer, size_t(n));
  }
  ::close(out[0]);
  ::waitpid(pid, &run.status, 0);
  // The log is read after waitpid, once the child can write no more.
  run.errors = ReadBytes(logFile);
  return run;
}

}  // namespace testfiles
