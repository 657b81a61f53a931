// Saving a file so that the user keeps the file they had: a failure never costs them what was
// there, and a save keeps its owner, group, mode, hard links and the kernel's checks on links
// in shared folders.
//
// Where a new file renamed over the old one is still that file to the user (the name is no
// link, the file has no other name and no access list, the folder may be written, and the new
// file can be given exactly the old one's owner, group, mode and extended attributes), the
// lines go to a temporary file in the same folder, which takes the file's place only once every
// line is on storage.  The temporary has no name while it is written where the file system
// allows, so a crash leaves nothing behind; a named one left by a crash is removed at the next
// save of that name.  Otherwise the file is written in place, opened by its path as the kernel
// resolves it, after room for the new size has been made, so that a full disk fails before the
// old contents are touched.
#pragma once

#include <vector>

#include "runtime/FolderItem.h"
#include "runtime/Strings.h"

namespace files {

enum class Temporary {
  UnnamedWhereAllowed,  // O_TMPFILE where the file system has it, a named file otherwise
  Named,                // always a named file
};

// Makes the file hold exactly these lines (each ending with LF).  On failure raises
// rt::IOException, and the file then holds what it held before (or is still absent).  A file
// that exists but may not be written, or that is not a regular file, is refused.
void SaveLinesSafely(const rt::Ref<rt::FolderItem>& file, const std::vector<String>& lines,
                     Temporary temporary = Temporary::UnnamedWhereAllowed);

}  // namespace files
