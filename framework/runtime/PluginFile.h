// The checks of a plug-in file before the loader maps it.  The folder is opened once and the
// plug-in and its digest are opened inside it, never through a symbolic link; the plug-in is
// read whole through one descriptor, so that its digest and its structure are judged on the same
// bytes, and that descriptor is kept, so that the loader maps the very file that was checked.
// What is guarded is the plug-in folder and what it holds.  The folders above it are not
// examined, and neither is the program's own library in the folder just above it, nor the
// program: the system's loader maps those before any of our code runs, so one who may write
// there changes the program itself, and keeping them to root and the program's owner is the
// installation's part.  The plug-ins alone would need no more: one who may write above can put
// in the plug-in folder's place only a folder they own, which is refused as theirs, or one that
// root or the program's owner made and they may move, whose plug-ins are checked as any other.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "tde/UniqueFd.h"

namespace rt {

// Which file a descriptor reads, and the state it was in: a write changes it.
struct FileIdentity {
  uint64_t device = 0, inode = 0;
  int64_t size = 0;
  int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
  int64_t changedSeconds = 0, changedNanoseconds = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file that fd reads; nullopt when it cannot be learnt.
std::optional<FileIdentity> IdentityOf(int fd);

// A plug-in file that passed every check, open for reading.
struct CheckedPlugin {
  tde::UniqueFd fd;
  FileIdentity identity;
};

// The plug-in `name` in `folder`, or why it may not be loaded.
struct PluginFileCheck {
  std::optional<CheckedPlugin> plugin;
  std::string refusal;  // "is writable by anyone", "is not a regular file", ...; empty when loaded
};

// Checks the plug-in `name` (a bare file name) in `folder`: the folder, the plug-in and its
// digest (name + ".sha256") can be changed by no one but root and programOwner; the plug-in and
// the digest are regular files of the folder itself (a symbolic link is refused wherever it
// leads); the plug-in is no larger than any plug-in of ours (told from its size, before it is
// read); its bytes match the recorded digest and form a shared object the loader can map.
PluginFileCheck CheckPluginFile(const std::filesystem::path& folder, const std::string& name,
                                uid_t programOwner);

// The owner of the program's own files: the owner of the running executable (root when it cannot
// be learnt, so that only root's files are trusted).
uid_t ProgramOwner();

}  // namespace rt
