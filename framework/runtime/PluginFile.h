// The checks of a plug-in file before the loader maps it.  The file is read whole through one
// descriptor, so that its digest and its structure are judged on the same bytes, and its
// identity is kept, so that the caller can confirm that the path still names that file,
// unchanged, when it hands the path to the loader.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rt {

// Which file a path named, and the state it was in: a write or a replacement changes it.
struct FileIdentity {
  uint64_t device = 0, inode = 0;
  int64_t size = 0;
  int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
  int64_t changedSeconds = 0, changedNanoseconds = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the plug-in file at `path` when its bytes are the ones the build made (they
// match the digest recorded in path + ".sha256") and form a shared object that the loader can
// map.  nullopt for anything else: missing, not a regular file, larger than any plug-in of
// ours, changed while it was read, without its digest, damaged, or another build's.
std::optional<FileIdentity> CheckedPluginFile(const std::string& path);

// Whether `path` still names the file of that identity, unchanged.
bool StillNames(const std::string& path, const FileIdentity& identity);

}  // namespace rt
