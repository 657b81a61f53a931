/*
 * Runs a command inside a umockdev testbed that holds one fake FTDI adapter, and hands out the
 * other end of its emulated tty. Start must come first: it fills bed_ and devicePath_, which
 * TakeOtherSide needs, and sets child_, which Ended polls and the destructor terminates. Ended
 * clears child_ once the program has been reaped, so the destructor kills only a live child.
 */
#include "FakeAdapterRun.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <umockdev.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "FakeAdapter.h"

extern char** environ;

namespace remote_sim {

FakeAdapterRun::~FakeAdapterRun() {
  if (child_ > 0) {
    kill(child_, SIGTERM);
    waitpid(child_, nullptr, 0);
  }
  if (bed_) g_object_unref(bed_);
}

bool FakeAdapterRun::Start(const std::string& serial, char** command, std::string& error) {
  bed_ = umockdev_testbed_new();  // also points UMOCKDEV_DIR, which the program inherits, at it
  FakeAdapterSpec spec;
  spec.serial = serial;
  FakeAdapter adapter = FakeAdapterLayout(spec);
  devicePath_ = adapter.devicePath;
  GError* gerror = nullptr;
  if (!umockdev_testbed_add_from_string(bed_, FakeAdapterDescription(spec, adapter).c_str(),
                                        &gerror)) {
    error = std::string("umockdev refused the fake adapter: ") +
            (gerror ? gerror->message : "unknown error");
    if (gerror) g_error_free(gerror);
    return false;
  }

  std::string preload = "LD_PRELOAD=libumockdev-preload.so.0";
  // The earlier value goes after umockdev's library, so that library is loaded first.
  if (const char* old = getenv("LD_PRELOAD"); old && *old) preload += std::string(":") + old;
  std::vector<char*> env;
  // Any inherited LD_PRELOAD entry is dropped, leaving only the combined one pushed below.
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0) env.push_back(*e);
  // The pointer stays valid because preload lives until posix_spawnp has copied the environment.
  env.push_back(preload.data());
  env.push_back(nullptr);
  int rc = posix_spawnp(&child_, command[0], nullptr, nullptr, command, env.data());
  if (rc != 0) {
    // posix_spawnp leaves the pid undefined on failure, so -1 keeps the destructor from signalling
    // it.
    child_ = -1;
    error = std::string("cannot start ") + command[0] + ": " + std::strerror(rc);
    return false;
  }
  return true;
}

int FakeAdapterRun::TakeOtherSide() const {
  int fd = umockdev_testbed_get_dev_fd(bed_, devicePath_.c_str());
  // A duplicate, so the caller can close its descriptor without touching the testbed's own.
  return fd < 0 ? -1 : dup(fd);
}

bool FakeAdapterRun::Ended() {
  if (child_ <= 0) return true;
  // WNOHANG reaps the child only if it has already exited; any other result, including an error,
  // counts as still running.
  if (waitpid(child_, nullptr, WNOHANG) != child_) return false;
  child_ = -1;
  return true;
}

}  // namespace remote_sim
