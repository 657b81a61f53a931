// Who besides the program's owner could change an installed plug-in, its digest or its folder.
// A plug-in runs with all the rights of whoever starts the editor, so only files that root or
// the owner of the program's own files alone can change are loaded: the rule that careful
// loaders of keys apply (ssh to authorized_keys), group-writable files of a user's private
// group included, so that a user's own build made with umask 002 still loads its plug-ins.
#pragma once

#include <sys/types.h>

namespace rt {

// The part of a file's status that says who may change it.
struct FileAccess {
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;
  // An access list beyond the mode (its group bits are then the list's mask, and a named user
  // or group of the list may hold the write right they show).
  bool accessList = false;
};

enum class ForeignWriter {
  kNone,        // only root or the program's owner can change it
  kOtherOwner,  // owned by someone else
  kGroup,       // writable by a group that others belong to
  kAccessList,  // writable by someone its access list names
  kAnyone,      // writable by anyone
};

// Who else could change a file or folder of that access.  groupIsOwnerAlone says whether the
// owner is the only member of the file's group (a user's private group); it matters only when
// the group may write.
ForeignWriter WhoElseCanChange(const FileAccess& access, uid_t programOwner,
                               bool groupIsOwnerAlone);

// Words for a refusal: "is writable by anyone", and so on; empty for kNone.
const char* Describe(ForeignWriter writer);

// Whether the user is the only member of the group: no entry of its gid in the group database
// lists another user, and no other user has it as primary group.  A group of no member is not
// the user's alone: such groups serve set-group-id programs.
bool GroupIsUserAlone(gid_t group, uid_t user);

}  // namespace rt
