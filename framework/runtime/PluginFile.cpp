#include "runtime/PluginFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <new>
#include <span>
#include <string_view>
#include <vector>

#include "runtime/PluginDigest.h"
#include "runtime/PluginImage.h"
#include "tde/UniqueFd.h"

namespace rt {
namespace {

// Far above any plug-in of ours; a larger file is not one of them, and is never read.
constexpr off_t kLargestPluginFile = off_t(256) << 20;
// A digest, two blanks and a file name.
constexpr off_t kLargestDigestFile = 4096;

FileIdentity IdentityOf(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev),
          static_cast<uint64_t>(st.st_ino),
          static_cast<int64_t>(st.st_size),
          st.st_mtim.tv_sec,
          st.st_mtim.tv_nsec,
          st.st_ctim.tv_sec,
          st.st_ctim.tv_nsec};
}

struct WholeFile {
  std::vector<std::byte> bytes;
  FileIdentity identity;
};

// Reads exactly `size` bytes; false at an early end of the file or an error.
bool ReadExactly(int fd, std::span<std::byte> into) {
  size_t got = 0;
  while (got < into.size()) {
    const ssize_t n = ::read(fd, into.data() + got, into.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

// The whole of a regular file of at most `limit` bytes, read through one descriptor.  nullopt
// when the path names something else (a folder, a pipe that would block the read), a larger
// file, one that cannot be read, or one that changed while it was read.
std::optional<WholeFile> ReadWholeFile(const std::string& path, off_t limit) {
  const tde::UniqueFd owned(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!owned) return std::nullopt;
  const int fd = owned.get();
  std::optional<WholeFile> file;
  struct stat before, after;
  if (::fstat(fd, &before) == 0 && S_ISREG(before.st_mode) && before.st_size <= limit) {
    try {
      file.emplace(WholeFile{std::vector<std::byte>(static_cast<size_t>(before.st_size)),
                             IdentityOf(before)});
    } catch (const std::bad_alloc&) {
      // Refused like a file too large, rather than ending start-up.
    }
    if (file && !(ReadExactly(fd, file->bytes) && ::fstat(fd, &after) == 0 &&
                  IdentityOf(after) == file->identity))
      file.reset();
  }
  return file;
}

std::string_view AsText(std::span<const std::byte> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::optional<FileIdentity> CheckedPluginFile(const std::string& path) {
  const std::optional<WholeFile> digest = ReadWholeFile(path + ".sha256", kLargestDigestFile);
  if (!digest) return std::nullopt;
  const std::optional<WholeFile> plugin = ReadWholeFile(path, kLargestPluginFile);
  if (!plugin || !MatchesRecordedDigest(plugin->bytes, AsText(digest->bytes)) ||
      CheckPluginImage(plugin->bytes) != PluginImageFault::kNone)
    return std::nullopt;
  return plugin->identity;
}

bool StillNames(const std::string& path, const FileIdentity& identity) {
  struct stat now;
  return ::stat(path.c_str(), &now) == 0 && IdentityOf(now) == identity;
}

}  // namespace rt
