#include "files/FileWrites.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/Exceptions.h"
#include "runtime/Strings.h"

namespace files {

void RaiseSaveError(const char* what, const std::filesystem::path& path, int err) {
  throw rt::IOException(String(what) + " " + path.string() + ": " + std::strerror(err), err);
}

void WriteAllAt(int fd, std::string_view bytes, off_t offset, const std::filesystem::path& path) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) RaiseSaveError("cannot write", path, errno);
    done += size_t(n);
  }
}

void SyncToStorage(int fd, const std::filesystem::path& path) {
  if (::fsync(fd) != 0) RaiseSaveError("cannot sync", path, errno);
}

}  // namespace files
