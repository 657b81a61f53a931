#include "runtime/PluginAccess.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include <cstring>
#include <mutex>
#include <string>

namespace rt {

ForeignWriter WhoElseCanChange(const FileAccess& access, uid_t programOwner,
                               bool groupIsOwnerAlone) {
  if (access.owner != 0 && access.owner != programOwner) return ForeignWriter::kOtherOwner;
  if (access.mode & S_IWOTH) return ForeignWriter::kAnyone;
  if (access.mode & S_IWGRP) {
    if (access.accessList) return ForeignWriter::kAccessList;
    if (!groupIsOwnerAlone) return ForeignWriter::kGroup;
  }
  return ForeignWriter::kNone;
}

const char* Describe(ForeignWriter writer) {
  switch (writer) {
    case ForeignWriter::kNone:
      return "";
    case ForeignWriter::kOtherOwner:
      return "is owned by a user who is neither root nor the owner of the program";
    case ForeignWriter::kGroup:
      return "is writable by its group, which others belong to";
    case ForeignWriter::kAccessList:
      return "may be written by users its access list names";
    case ForeignWriter::kAnyone:
      return "is writable by anyone";
  }
  return "";
}

namespace {

// Whether a group entry lists anyone but `name`; `listed` is set when it lists `name`.
bool ListsAnotherUser(const struct group& entry, const std::string& name, bool& listed) {
  for (char** member = entry.gr_mem; *member; ++member) {
    if (name != *member) return true;
    listed = true;
  }
  return false;
}

}  // namespace

bool GroupIsUserAlone(gid_t group, uid_t user) {
  // The user and group databases are walked with calls that share one static state.
  static std::mutex lock;
  const std::lock_guard<std::mutex> hold(lock);
  const struct passwd* owner = ::getpwuid(user);
  if (!owner) return false;
  const std::string ownerName = owner->pw_name;
  // A gid may have several entries, under several names, and each lets its members in.  The
  // entry a lookup by gid finds is read too: a directory service may leave its groups out of
  // the walk.
  bool member = false;
  const struct group* found = ::getgrgid(group);
  if (!found || ListsAnotherUser(*found, ownerName, member)) return false;
  bool alone = true;
  ::setgrent();
  while (const struct group* g = ::getgrent()) {
    if (g->gr_gid == group && ListsAnotherUser(*g, ownerName, member)) {
      alone = false;
      break;
    }
  }
  ::endgrent();
  if (!alone) return false;
  // Members by their primary group appear only in the user database.
  ::setpwent();
  while (const struct passwd* p = ::getpwent()) {
    if (p->pw_gid != group) continue;
    if (p->pw_uid != user) {
      alone = false;
      break;
    }
    member = true;
  }
  ::endpwent();
  return alone && member;
}

}  // namespace rt
