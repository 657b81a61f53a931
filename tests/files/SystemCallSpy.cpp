/*
 * Interposes on fsync, fallocate, fallocate64, openat and openat64 for the whole test program, and
 * passes each call on to the next definition found through RTLD_NEXT. File-scope counters let test
 * code change what those calls return. fsync appends the device, inode and size of each regular
 * file it syncs to a list guarded by a mutex. While any ReservationRefused lives, fallocate fails.
 * While any UnnamedFilesRefused lives, O_TMPFILE opens fail and are counted. The guards only raise
 * and lower the counters, so they can nest and overlap.
 */
#include "SystemCallSpy.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <mutex>

namespace testfiles {
namespace {

// Guards syncs, which fsync may append to from any thread while a test reads or clears it.
std::mutex syncsLock;
std::vector<SyncedFile> syncs;
// These are counts rather than flags, so an inner guard ending does not lift a refusal that an
// outer guard still holds.
std::atomic<int> refusals{0};
std::atomic<int> unnamedRefusals{0};
// A running total that is never reset; each UnnamedFilesRefused measures its own share as a
// difference from this.
std::atomic<int> unnamedRefused{0};

template <class Function>
Function* Next(const char* name) {
  return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

// Refuses whenever a guard is alive, before the real call, so no file is touched whatever its
// descriptor or range.
int RefusedOr(int (*real)(int, int, off_t, off_t), int fd, int mode, off_t offset, off_t len) {
  if (refusals.load() > 0) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return real(fd, mode, offset, len);
}

// The mode is passed only with O_CREAT or O_TMPFILE; reading it otherwise reads what the
// caller never passed.
mode_t ModeArgument(int flags, va_list args) {
  // O_TMPFILE includes the O_DIRECTORY bit, so the test needs all of its bits; a plain directory
  // open must not count as one.
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, mode_t) : 0;
}

int OpenOrRefuse(int (*real)(int, const char*, int, ...), int folder, const char* path, int flags,
                 mode_t mode) {
  // Only unnamed-file opens are refused; every other open goes through with its mode, which is 0
  // when none was passed.
  if ((flags & O_TMPFILE) == O_TMPFILE && unnamedRefusals.load() > 0) {
    ++unnamedRefused;
    errno = EOPNOTSUPP;
    return -1;
  }
  return real(folder, path, flags, mode);
}

}  // namespace

std::vector<SyncedFile> SyncedFiles() {
  std::lock_guard<std::mutex> hold(syncsLock);
  // Returns a copy taken under the lock, so the caller can inspect it while fsync keeps appending.
  return syncs;
}

void ForgetSyncs() {
  std::lock_guard<std::mutex> hold(syncsLock);
  syncs.clear();
}

ReservationRefused::ReservationRefused() { ++refusals; }
ReservationRefused::~ReservationRefused() { --refusals; }

// Takes a snapshot of the total first, so opens refused before this guard began are not counted by
// Refused.
UnnamedFilesRefused::UnnamedFilesRefused() : before_(unnamedRefused.load()) { ++unnamedRefusals; }
UnnamedFilesRefused::~UnnamedFilesRefused() { --unnamedRefusals; }
int UnnamedFilesRefused::Refused() const { return unnamedRefused.load() - before_; }

}  // namespace testfiles

// These take the C library's place for the whole test program; each passes the call on.
extern "C" int fsync(int fd) {
  // The function-local static resolves the real symbol once, on the first call, with thread-safe
  // initialisation.
  static auto* const real = testfiles::Next<int(int)>("fsync");
  struct stat st {};
  // The file is recorded before it is synced. A descriptor that fstat rejects, or one that is not
  // a regular file, is synced without a record.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    std::lock_guard<std::mutex> hold(testfiles::syncsLock);
    testfiles::syncs.push_back({st.st_dev, st.st_ino, st.st_size});
  }
  return real(fd);
}

extern "C" int fallocate(int fd, int mode, off_t offset, off_t len) {
  static auto* const real = testfiles::Next<int(int, int, off_t, off_t)>("fallocate");
  return testfiles::RefusedOr(real, fd, mode, offset, len);
}

extern "C" int fallocate64(int fd, int mode, off_t offset, off_t len) {
  static auto* const real = testfiles::Next<int(int, int, off_t, off_t)>("fallocate64");
  return testfiles::RefusedOr(real, fd, mode, offset, len);
}

extern "C" int openat(int folder, const char* path, int flags, ...) {
  static auto* const real = testfiles::Next<int(int, const char*, int, ...)>("openat");
  va_list args;
  va_start(args, flags);
  const mode_t mode = testfiles::ModeArgument(flags, args);
  va_end(args);
  return testfiles::OpenOrRefuse(real, folder, path, flags, mode);
}

extern "C" int openat64(int folder, const char* path, int flags, ...) {
  static auto* const real = testfiles::Next<int(int, const char*, int, ...)>("openat64");
  va_list args;
  va_start(args, flags);
  const mode_t mode = testfiles::ModeArgument(flags, args);
  va_end(args);
  return testfiles::OpenOrRefuse(real, folder, path, flags, mode);
}
