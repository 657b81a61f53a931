/*
 * Starts helper programs for the link tests with posix_spawn and reads or waits on them through
 * descriptors. ChildProcess gives the child a pipe as standard output, which ReadLine splits into
 * lines, keeping any unfinished tail in pending_. Exited, Wait and Stop reap the child and set
 * pid_ to -1, so later calls and the destructor find nothing left to do. PtyPair runs socat as a
 * ChildProcess and waits for its two links to appear.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace linktest {

ChildProcess::ChildProcess(std::vector<std::string> argv, int passFd) {
  int pipeFds[2];
  // Both ends are close-on-exec, so the child keeps only the copy that dup2 places on standard
  // output.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  if (passFd >= 0) posix_spawn_file_actions_adddup2(&actions, passFd, 3);

  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  std::vector<char*> env;
  // Every LD_PRELOAD entry is dropped, so the child starts without the library preloaded into this
  // process.
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0) env.push_back(*e);
  env.push_back(nullptr);

  // posix_spawn takes args[0] as a path and does no PATH search; it returns an error number rather
  // than setting errno.
  int rc = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, read returns 0 once the child and its copies are gone.
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    pid_ = -1;
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
  }
  out_ = pipeFds[0];
}

ChildProcess::~ChildProcess() {
  Stop();
  if (out_ >= 0) close(out_);
}

std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    auto nl = pending_.find('\n');
    if (nl != std::string::npos) {
      std::string line = pending_.substr(0, nl);
      pending_.erase(0, nl + 1);
      return line;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || out_ < 0) return std::nullopt;
    pollfd p{out_, POLLIN, 0};
    // A timeout or an interrupted poll goes round again, and the deadline check above then ends
    // the wait.
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[512];
    ssize_t n = read(out_, buf, sizeof buf);
    // End of file or a read error ends the wait; an unfinished last line stays in pending_.
    if (n <= 0) return std::nullopt;
    pending_.append(buf, static_cast<size_t>(n));
  }
}

bool ChildProcess::Exited() {
  if (pid_ <= 0) return true;
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child still runs.
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  pid_ = -1;
  return true;
}

int ChildProcess::Wait() {
  if (pid_ <= 0) return 0;
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int ChildProcess::Stop() {
  if (pid_ <= 0) return 0;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> RemoteSimArgs(std::vector<std::string> options) {
  options.insert(options.begin(), TDE_REMOTE_SIM_PATH);
  return options;
}

PtyPair::PtyPair() {
  char tmpl[] = "/tmp/tde-ptypair-XXXXXX";
  if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
  dir_ = tmpl;
  a_ = dir_ + "/editor";
  b_ = dir_ + "/remote";
  socat_.emplace(std::vector<std::string>{TDE_SOCAT_PATH, "pty,raw,echo=0,link=" + a_,
                                          "pty,raw,echo=0,link=" + b_});
  // Waits at most 200 × 10 ms = 2 s for socat to make both links; Ready tells whether it did.
  for (int i = 0; i < 200 && !ready_; ++i) {
    ready_ = std::filesystem::exists(a_) && std::filesystem::exists(b_);
    if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

PtyPair::~PtyPair() {
  // socat is stopped before its folder and links are removed.
  socat_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

bool PollUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Two upper-case digits per byte, separated by spaces: "\x02" "1M" gives "02 31 4D".
std::string HexOf(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (i) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

std::string Drain(int fd, std::chrono::milliseconds wait, std::chrono::milliseconds quiet) {
  std::string got;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(wait.count())) <= 0 || !(p.revents & POLLIN)) return got;
    char buf[4096];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return got;
    got.append(buf, static_cast<size_t>(n));
    // After the first data arrives, each later poll waits only `quiet`, so a pause that long ends
    // the drain.
    wait = quiet;
  }
}

}  // namespace linktest
