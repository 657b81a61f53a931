#include "SystemCallSpy.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace testfiles {
namespace {

std::mutex syncsLock;
std::vector<SyncedFile> syncs;
std::atomic<int> refusals{0};

template <class Function>
Function* Next(const char* name) {
  return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

int RefusedOr(int (*real)(int, int, off_t, off_t), int fd, int mode, off_t offset, off_t len) {
  if (refusals.load() > 0) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return real(fd, mode, offset, len);
}

}  // namespace

std::vector<SyncedFile> SyncedFiles() {
  std::lock_guard<std::mutex> hold(syncsLock);
  return syncs;
}

void ForgetSyncs() {
  std::lock_guard<std::mutex> hold(syncsLock);
  syncs.clear();
}

ReservationRefused::ReservationRefused() { ++refusals; }
ReservationRefused::~ReservationRefused() { --refusals; }

}  // namespace testfiles

// These take the C library's place for the whole test program; each passes the call on.
extern "C" int fsync(int fd) {
  static auto* const real = testfiles::Next<int(int)>("fsync");
  struct stat st {};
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
