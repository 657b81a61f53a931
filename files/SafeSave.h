// Saving a file so that a failure never costs the user the file that was there: the lines go
// to a temporary file in the same folder, which takes the file's place only once every line
// is on storage.
#pragma once

#include <vector>

#include "runtime/FolderItem.h"
#include "runtime/Strings.h"

namespace files {

// Makes the file hold exactly these lines (each ending with LF).  On failure raises
// rt::IOException; the file then holds what it held before (or is still absent) and no
// temporary file is left behind.  A file that exists but may not be written is refused, as
// writing it in place would be; a symbolic link is followed to the file it names.
void SaveLinesSafely(const rt::Ref<rt::FolderItem>& file, const std::vector<String>& lines);

}  // namespace files
