/*
 * Forks a child that sends the parent one tagged message through a pipe: "R" followed by the
 * body's result, or "S" followed by the reason the namespaces or the body could not run. The
 * parent reads until end of file, waits for the child, and splits that message into a ChildRun.
 * When the child may not make the namespaces directly, it tries again inside a new user namespace
 * and maps its own ids. A new PID namespace takes a second fork, with the middle process passing
 * on the exit status.
 */
#include "PluginChildProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace plugintests {
namespace {

// A write may take only part of the text, so this loops until all of it is written; it retries on
// EINTR and gives up quietly on any other error.
void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<size_t>(n));
  }
}

// One write call; a short write counts as a failure. Without O_CREAT, the file must already exist.
bool WriteFile(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool whole = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
  return ::close(fd) == 0 && whole;
}

// Reads errno, so it must be called right after the call that failed.
std::string Failed(const std::string& what) { return what + ": " + std::strerror(errno); }

// Enters the namespaces; empty when they were made, why not otherwise.
std::string Enter(int namespaces) {
  if (namespaces == 0) return {};
  if (::unshare(namespaces) != 0) {
    const std::string plain = Failed("cannot make new namespaces");
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    // The group map may be written only after setgroups is set to "deny", hence this order.
    if (::unshare(CLONE_NEWUSER | namespaces) != 0)
      return plain + "; " + Failed("nor in a user namespace");
    if (!WriteFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
        !WriteFile("/proc/self/setgroups", "deny") ||
        !WriteFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
      return plain + "; " + Failed("the user namespace takes no mapping of the test's ids");
  }
  // Makes every mount below the root private, so that mounts made here do not spread to the
  // parent's namespace.
  if ((namespaces & CLONE_NEWNS) &&
      ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return Failed("cannot make the new mount namespace private");
  return {};
}

}  // namespace

ChildRun InChild(int namespaces, const std::function<std::string()>& body) {
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) {
    ADD_FAILURE() << Failed("pipe");
    return {};
  }
  const pid_t child = ::fork();
  if (child < 0) {
    ADD_FAILURE() << Failed("fork");
    ::close(pipe[0]);
    ::close(pipe[1]);
    return {};
  }
  // The child closes its read end, so the parent sees end of file once the child and any process
  // it forks have exited.
  if (child == 0) {
    ::close(pipe[0]);
    if (std::string why = Enter(namespaces); !why.empty()) {
      WriteAll(pipe[1], "S" + why);
      ::_exit(0);
    }
    if (namespaces & CLONE_NEWPID) {
      // The namespace is the children's: its first process is the next one forked.
      const pid_t first = ::fork();
      // The middle process waits for the first one and exits with its status, or with 3 if it did
      // not exit normally.
      if (first < 0) ::_exit(2);
      if (first > 0) {
        int status = 0;
        while (::waitpid(first, &status, 0) < 0 && errno == EINTR) {
        }
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 3);
      }
    }
    try {
      WriteAll(pipe[1], "R" + body());
    } catch (const Unable& unable) {
      WriteAll(pipe[1], std::string("S") + unable.what());
    } catch (...) {
      ::_exit(4);
    }
    ::_exit(0);
  }
  ::close(pipe[1]);
  std::string said;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    said.append(buffer, static_cast<size_t>(n));
  }
  ::close(pipe[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A nonzero exit, such as 4 for a foreign exception, or no message at all fails the test.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || said.empty()) {
    ADD_FAILURE() << "the child process failed (status " << status << ")";
    return {};
  }
  // For example, "Sno mount" gives skipped "no mount" and an empty result.
  if (said[0] == 'S') return {{}, said.substr(1)};
  return {said.substr(1), {}};
}

}  // namespace plugintests
