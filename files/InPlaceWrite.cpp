#include "files/InPlaceWrite.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "files/FileWrites.h"
#include "runtime/Exceptions.h"

namespace files {
namespace {

// 0, or the error of the file system's reservation.
int Allocate(int fd, off_t size) {
  int result;
  do result = ::fallocate(fd, 0, 0, size);
  while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

// Takes back a length that a failed reservation left longer; the bytes beyond it were never
// the file's.
void RestoreLength(int fd, off_t length) {
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size != length) static_cast<void>(::ftruncate(fd, length));
}

// Makes room for `bytes` without touching a byte of the old `oldSize`, and answers how many of
// the new bytes, from the start, are still to be written.  Where the file system reserves no
// space (ramfs, NFSv3, sshfs) the bytes that go beyond the old end are written first at their
// place; the old bytes' blocks are the file's already.  A reservation that fails leaves the
// old length and raises.
size_t MakeRoom(int fd, const std::string& bytes, off_t oldSize,
                const std::filesystem::path& path) {
  if (bytes.empty()) return 0;
  const int err = Allocate(fd, off_t(bytes.size()));
  if (err == 0) return bytes.size();
  if (err != EOPNOTSUPP && err != ENOSYS) {
    RestoreLength(fd, oldSize);
    rt::RaiseIOError("cannot reserve space for", path, err);
  }
  const size_t kept = std::min(bytes.size(), size_t(oldSize));
  try {
    WriteAllAt(fd, std::string_view(bytes).substr(kept), off_t(kept), path);
  } catch (...) {
    RestoreLength(fd, oldSize);
    throw;
  }
  return kept;
}

// The file-size limit cuts a write short at the limit, which in place would leave the old file
// with new bytes at its start and old ones after them: a save that passes the limit is
// refused before any byte changes.  The limit is read as the kernel applies it, from the start
// of the file.
void RequireWithinFileSizeLimit(size_t size, const std::filesystem::path& path) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      size > limit.rlim_cur)
    rt::RaiseIOError("cannot write", path, EFBIG);
}

}  // namespace

void WriteInPlace(int fd, const std::string& bytes, const std::filesystem::path& path) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) rt::RaiseIOError("cannot open", path, errno);
  RequireWithinFileSizeLimit(bytes.size(), path);
  const size_t head = MakeRoom(fd, bytes, st.st_size, path);
  WriteAllAt(fd, std::string_view(bytes).substr(0, head), 0, path);
  if (::ftruncate(fd, off_t(bytes.size())) != 0) rt::RaiseIOError("cannot truncate", path, errno);
  SyncToStorage(fd, path);
}

}  // namespace files
