#include "files/SafeSave.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <utility>

#include "runtime/Exceptions.h"

namespace files {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Raise(const char* what, const fs::path& path, int err) {
  throw rt::IOException(String(what) + " " + path.string() + ": " + std::strerror(err), err);
}

// One open file descriptor, closed when it goes.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(other.Release()) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  ~Fd() { Reset(); }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int Release() { return std::exchange(fd_, -1); }
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

const char* const kTemporaryMark = ".saving-";
constexpr size_t kSuffixLength = 16;

std::string TemporaryPrefix(const std::string& name) { return "." + name + kTemporaryMark; }

std::string RandomSuffix() {
  static std::mt19937_64 gen{std::random_device{}()};
  char buf[kSuffixLength + 1];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(gen()));
  return buf;
}

bool IsOurTemporary(const std::string& entry, const std::string& name) {
  const std::string prefix = TemporaryPrefix(name);
  if (entry.size() != prefix.size() + kSuffixLength || entry.compare(0, prefix.size(), prefix))
    return false;
  return entry.find_first_not_of("0123456789abcdef", prefix.size()) == std::string::npos;
}

// What a save killed half-way through a named temporary left behind.  A folder that cannot be
// read or written keeps them; that changes nothing of this save.
void RemoveStaleTemporaries(int folder, const std::string& name) {
  int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return;
  }
  while (const dirent* entry = ::readdir(dir))
    if (IsOurTemporary(entry->d_name, name)) ::unlinkat(folder, entry->d_name, 0);
  ::closedir(dir);
}

std::string Contents(const std::vector<String>& lines) {
  std::string bytes;
  for (const String& line : lines) bytes.append(line).push_back('\n');
  return bytes;
}

void WriteAll(int fd, const std::string& bytes, const fs::path& path) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Raise("cannot write", path, errno);
    done += size_t(n);
  }
}

void Sync(int fd, const fs::path& path) {
  if (::fsync(fd) != 0) Raise("cannot sync", path, errno);
}

// Makes the rename itself durable; a folder that cannot be synced changes nothing saved.
void SyncFolder(int folder) {
  Fd fd(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::fsync(fd.get());
}

// Whether the file goes under other names or carries an access list: a file put in its place
// would have neither.
bool HasMoreThanItsMode(int fd, const struct stat& st) {
  return st.st_nlink != 1 || ::fgetxattr(fd, "system.posix_acl_access", nullptr, 0) > 0;
}

// Whether the folder's entry `name` is itself the open file, not a link to it.
bool NameIsTheFile(int folder, const std::string& name, const struct stat& st) {
  struct stat entry {};
  return ::fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISREG(entry.st_mode) && entry.st_dev == st.st_dev && entry.st_ino == st.st_ino;
}

// A temporary file in the folder, removed again unless it has taken the file's place.
class TemporaryFile {
 public:
  TemporaryFile(int folder, const std::string& target) : folder_(folder), target_(target) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
  }

  // False with errno set when the folder takes no new file.
  bool Create(Temporary kind, mode_t mode) {
    if (kind == Temporary::UnnamedWhereAllowed) {
      fd_.Reset(::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
      // Only a file system without unnamed files is a reason to try a named one.
      if (fd_ || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return bool(fd_);
    }
    return TakeAFreshName([&](const char* name) {
      fd_.Reset(
          ::openat(folder_, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
      return bool(fd_);
    });
  }

  int fd() const { return fd_.get(); }

  // Renames the temporary over the target.  An unnamed one is named only for that moment.
  bool TakeThePlace() {
    if (name_.empty() && !Name()) return false;
    if (::renameat(folder_, name_.c_str(), folder_, target_.c_str()) != 0) return false;
    name_.clear();
    return true;
  }

 private:
  bool Name() {
    const std::string byProc = "/proc/self/fd/" + std::to_string(fd_.get());
    return TakeAFreshName([&](const char* name) {
      return ::linkat(AT_FDCWD, byProc.c_str(), folder_, name, AT_SYMLINK_FOLLOW) == 0 ||
             (errno != EEXIST && ::linkat(fd_.get(), "", folder_, name, AT_EMPTY_PATH) == 0);
    });
  }

  // Offers `make` fresh temporary names until it makes a file under one, which the temporary
  // then goes by; a name already taken (EEXIST) is the only reason to try another.  False with
  // errno set when no file was made.
  template <class Make>
  bool TakeAFreshName(Make make) {
    for (int attempt = 0; attempt < 16; ++attempt) {
      std::string name = TemporaryPrefix(target_) + RandomSuffix();
      if (make(name.c_str())) {
        name_ = std::move(name);
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }

  int folder_;
  std::string target_;
  Fd fd_;
  std::string name_;
};

// Whether the temporary now has the old file's owner, group and mode; it tries to give them.
bool TakeOwnerAndMode(int fd, const struct stat& old) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  if (st.st_uid != old.st_uid || st.st_gid != old.st_gid) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) return false;
  }
  // After fchown, which clears the set-id bits; a mode the system does not keep shows below.
  if (::fchmod(fd, old.st_mode & 07777) != 0 || ::fstat(fd, &st) != 0) return false;
  return st.st_uid == old.st_uid && st.st_gid == old.st_gid &&
         (st.st_mode & 07777) == (old.st_mode & 07777);
}

// Writes the bytes to a temporary file and renames it over the name.  With an old file (the
// one there now) the temporary first takes its owner, group and mode; where any step before
// the rename cannot be done this way the answer is false and nothing has changed.  A failure
// to write raises, as it would in place.  Without an old file every failure raises.
bool ReplaceByRename(int folder, const std::string& name, const std::string& bytes,
                     const struct stat* old, Temporary kind, const fs::path& path) {
  TemporaryFile temp(folder, name);
  if (!temp.Create(kind, old ? 0600 : 0666)) {
    if (old) return false;
    Raise("cannot create", path, errno);
  }
  if (old && !TakeOwnerAndMode(temp.fd(), *old)) return false;
  WriteAll(temp.fd(), bytes, path);
  Sync(temp.fd(), path);
  if (!temp.TakeThePlace()) {
    if (old) return false;
    Raise("cannot create", path, errno);
  }
  SyncFolder(folder);
  return true;
}

// The file keeps its inode, and with it everything the user set on it.  The new size is
// reserved first, so a disk without room for it fails before a byte changes.
void WriteInPlace(int fd, const std::string& bytes, const fs::path& path) {
  if (!bytes.empty()) {
    int err = ::posix_fallocate(fd, 0, off_t(bytes.size()));
    if (err != 0) Raise("cannot reserve space for", path, err);
  }
  WriteAll(fd, bytes, path);
  if (::ftruncate(fd, off_t(bytes.size())) != 0) Raise("cannot truncate", path, errno);
  Sync(fd, path);
}

}  // namespace

void SaveLinesSafely(const rt::Ref<rt::FolderItem>& file, const std::vector<String>& lines,
                     Temporary temporary) {
  const fs::path& path = file->Path();
  const fs::path folderPath = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::string name = path.filename().string();
  const std::string bytes = Contents(lines);

  Fd folder(::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder) RemoveStaleTemporaries(folder.get(), name);

  // The path itself is opened, so the kernel follows a link and applies its checks on links
  // in shared folders.
  Fd old(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!old) {
    const int err = errno;
    struct stat entry {};
    // Nothing of that name: a new file.  A link that leads nowhere is not followed.
    if (err != ENOENT || !folder ||
        ::fstatat(folder.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0)
      Raise("cannot open", path, err);
    ReplaceByRename(folder.get(), name, bytes, nullptr, temporary, path);
    return;
  }
  struct stat st {};
  if (::fstat(old.get(), &st) != 0) Raise("cannot open", path, errno);
  if (!S_ISREG(st.st_mode)) Raise("cannot open", path, S_ISDIR(st.st_mode) ? EISDIR : ENODEV);

  if (folder && NameIsTheFile(folder.get(), name, st) && !HasMoreThanItsMode(old.get(), st) &&
      ReplaceByRename(folder.get(), name, bytes, &st, temporary, path))
    return;
  WriteInPlace(old.get(), bytes, path);
  if (::close(old.Release()) != 0 && errno != EINTR) Raise("cannot close", path, errno);
}

}  // namespace files
