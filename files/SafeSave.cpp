#include "files/SafeSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "files/FileAccess.h"
#include "files/FileWrites.h"
#include "files/FolderListing.h"
#include "files/InPlaceWrite.h"
#include "files/TemporaryFile.h"
#include "runtime/Exceptions.h"
#include "tde/UniqueFd.h"

namespace files {
namespace {

namespace fs = std::filesystem;

std::string Contents(const std::vector<String>& lines) {
  std::string bytes;
  for (const String& line : lines) bytes.append(line).push_back('\n');
  return bytes;
}

// Makes the rename itself durable; a folder that cannot be synced changes nothing saved.
void SyncFolder(int folder) {
  if (tde::UniqueFd fd = OpenFolderToRead(folder)) ::fsync(fd.get());
}

// Whether the folder's entry `name` is itself the open file, not a link to it.
bool NameIsTheFile(int folder, const std::string& name, const struct stat& st) {
  struct stat entry {};
  return ::fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISREG(entry.st_mode) && entry.st_dev == st.st_dev && entry.st_ino == st.st_ino;
}

// Whether a new file put in this one's place could still be the file the user had: it has no
// other name and no access list.
bool IsReplaceable(int folder, const std::string& name, int fd, const struct stat& st) {
  return NameIsTheFile(folder, name, st) && st.st_nlink == 1 && !HasAccessList(fd);
}

// Writes the bytes to a temporary file and renames it over the name.  With an old file (the
// one there now, open as `oldFd`) the temporary first takes its owner, group, mode and extended
// attributes; where any step before the rename cannot be done this way the answer is false and
// nothing has changed.  A failure to write raises, as it would in place.  Without an old file
// every failure raises.
bool ReplaceByRename(int folder, const std::string& name, const std::string& bytes, int oldFd,
                     const struct stat* old, Temporary kind, const fs::path& path) {
  TemporaryFile temp(folder, name);
  if (!temp.Create(kind, old ? 0600 : 0666)) {
    if (old) return false;
    rt::RaiseIOError("cannot create", path, errno);
  }
  if (old && !GiveAccessOf(oldFd, *old, temp.fd())) return false;
  WriteAllAt(temp.fd(), bytes, 0, path);
  SyncToStorage(temp.fd(), path);
  if (!temp.TakeThePlace()) {
    if (old) return false;
    rt::RaiseIOError("cannot create", path, errno);
  }
  SyncFolder(folder);
  return true;
}

}  // namespace

void SaveLinesSafely(const rt::Ref<rt::FolderItem>& file, const std::vector<String>& lines,
                     Temporary temporary) {
  const fs::path& path = file->Path();
  const fs::path folderPath = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::string name = path.filename().string();
  const std::string bytes = Contents(lines);

  tde::UniqueFd folder(::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder) RemoveStaleTemporaries(folder.get(), name);

  // The path itself is opened, so the kernel follows a link and applies its checks on links
  // in shared folders.
  tde::UniqueFd old(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!old) {
    const int err = errno;
    struct stat entry {};
    // Nothing of that name: a new file.  A link that leads nowhere is not followed.
    if (err != ENOENT || !folder ||
        ::fstatat(folder.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0)
      rt::RaiseIOError("cannot open", path, err);
    ReplaceByRename(folder.get(), name, bytes, -1, nullptr, temporary, path);
    return;
  }
  struct stat st {};
  if (::fstat(old.get(), &st) != 0) rt::RaiseIOError("cannot open", path, errno);
  if (!S_ISREG(st.st_mode))
    rt::RaiseIOError("cannot open", path, S_ISDIR(st.st_mode) ? EISDIR : ENODEV);

  if (folder && IsReplaceable(folder.get(), name, old.get(), st) &&
      ReplaceByRename(folder.get(), name, bytes, old.get(), &st, temporary, path))
    return;
  WriteInPlace(old.get(), bytes, path);
  if (const int err = old.Close()) rt::RaiseIOError("cannot close", path, err);
}

}  // namespace files
