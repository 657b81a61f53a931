// Who may do what with a file: its owner, group and mode and its extended attributes (the
// access list among them), read from one open file and given to another, so that a new file
// put in an old one's place lets in exactly whom the old one did.
#pragma once

#include <sys/stat.h>

namespace files {

// Whether the file carries an access list beyond its mode.
bool HasAccessList(int fd);

// Gives the file `to` the owner, group, mode and extended attributes of the file `from`
// (described by `fromStat`), removing any it has that `from` lacks, such as an access list
// inherited from a folder's default.  True only when `to` then has exactly these; false when
// any of them cannot be read or given.
bool GiveAccessOf(int from, const struct stat& fromStat, int to);

}  // namespace files
