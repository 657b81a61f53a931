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

bool GroupIsUserAlone(gid_t group, uid_t user) {
  // The user and group databases are walked with calls that share one static state.
  static std::mutex lock;
  const std::lock_guard<std::mutex> hold(lock);
  const struct group* g = ::getgrgid(group);
  if (!g) return false;
  const struct passwd* owner = ::getpwuid(user);
  if (!owner) return false;
  const std::string ownerName = owner->pw_name;
  const gid_t gid = g->gr_gid;
  for (char** member = g->gr_mem; *member; ++member)
    if (ownerName != *member) return false;
  bool member = g->gr_mem[0] != nullptr;
  // Members by their primary group appear only in the user database.
  bool alone = true;
  ::setpwent();
  while (const struct passwd* p = ::getpwent()) {
    if (p->pw_gid != gid) continue;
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
