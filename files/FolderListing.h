// A folder read through a descriptor of its own: its listing, closed when its owner goes, and
// the descriptor itself.
#pragma once

#include <dirent.h>
#include <fcntl.h>

#include <memory>

#include "tde/UniqueFd.h"

namespace files {

struct FolderListingCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using FolderListing = std::unique_ptr<DIR, FolderListingCloser>;

// A descriptor of its own, open for reading, of the folder `folder` refers to (which may be an
// O_PATH descriptor, with which the folder can be neither listed nor synced); none when the
// folder cannot be read.
inline tde::UniqueFd OpenFolderToRead(int folder) {
  return tde::UniqueFd(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// The entries of the folder `folder` refers to; null when it cannot be read.  The listing has
// a descriptor of its own.
inline FolderListing ListFolder(int folder) {
  tde::UniqueFd fd = OpenFolderToRead(folder);
  if (!fd) return nullptr;
  DIR* dir = ::fdopendir(fd.get());
  if (!dir) return nullptr;
  // The listing now closes the descriptor.
  static_cast<void>(fd.Detach());
  return FolderListing(dir);
}

}  // namespace files
