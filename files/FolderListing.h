// A folder listing that is closed when its owner goes, read through a descriptor of its own.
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

// The entries of the folder `folder` refers to (which may be an O_PATH descriptor); null when
// it cannot be read.  The listing has a descriptor of its own.
inline FolderListing ListFolder(int folder) {
  tde::UniqueFd fd(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return nullptr;
  DIR* dir = ::fdopendir(fd.get());
  if (!dir) return nullptr;
  // The listing now closes the descriptor.
  static_cast<void>(fd.Detach());
  return FolderListing(dir);
}

}  // namespace files
