// The user's well-known folders, found the way the desktop finds them.
#pragma once

#include "runtime/FolderItem.h"
#include "runtime/Object.h"

namespace io {

struct SpecialFolder {
  // The user's home folder: $HOME, else the password database's entry.
  static rt::Ref<rt::FolderItem> Home();
  // The XDG documents folder (user-dirs.dirs) when it exists, else ~/Documents when it
  // exists, else the home folder.
  static rt::Ref<rt::FolderItem> Documents();
};

}  // namespace io
