/*
 * Loops pwrite until every byte lands at its offset and fsyncs on request; each failure raises
 * through rt::RaiseIOError with the path and errno.
 */
#include "files/FileWrites.h"

#include <unistd.h>

#include <cerrno>

#include "runtime/Exceptions.h"

namespace files {

void WriteAllAt(int fd, std::string_view bytes, off_t offset, const std::filesystem::path& path) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + off_t(done));
    // An interrupted write took no bytes, so the same span is asked for again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) rt::RaiseIOError("cannot write", path, errno);
    done += size_t(n);
  }
}

void SyncToStorage(int fd, const std::filesystem::path& path) {
  if (::fsync(fd) != 0) rt::RaiseIOError("cannot sync", path, errno);
}

}  // namespace files
