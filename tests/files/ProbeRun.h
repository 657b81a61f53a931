// Running a probe program (a run of the editor in a process of its own) from a test: its
// standard output read whole through a pipe, its standard error kept in a log file.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace testfiles {

struct ProbeRun {
  int status = -1;     // as waitpid gives it
  std::string output;  // standard output
  std::string errors;  // standard error, from the log file
};

// Runs `program target` with its standard error on `logFile` and no core dump, and waits for it
// to end.  `setUpChild` runs in the child just before it starts the program, after the
// redirections: the limits, signals and environment the test starts it with.  It must do only
// what is safe between fork and exec.
ProbeRun RunProbe(const char* program, const std::filesystem::path& target,
                  const std::filesystem::path& logFile,
                  const std::function<void()>& setUpChild = {});

}  // namespace testfiles
