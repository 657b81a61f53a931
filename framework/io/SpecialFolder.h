// The user's well-known folders, found the way the desktop finds them.
#pragma once

#include "runtime/FolderItem.h"
#include "runtime/Object.h"

namespace rt {

struct SpecialFolder {
  // The user's home folder: $HOME, else the password database's entry.
  static Ref<FolderItem> Home();
  // The XDG documents folder (user-dirs.dirs) when it exists, else ~/Documents when it
  // exists, else the home folder.
  static Ref<FolderItem> Documents();
};

}  // namespace rt
