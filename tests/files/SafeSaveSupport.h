// What the safe-save tests share: the lines saved and the old file's, a save call, a file's
// state, a run as another user, an access list set in the kernel's form, and a file-size limit.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "files/SafeSave.h"
#include "runtime/Exceptions.h"

namespace testfiles {

inline const std::vector<String> kLines = {"1|1 sec|4|1|Scroll|HELLO|1", "2|5 sec|3|2|Hold|SALE|1"};
inline const std::string kNew = "1|1 sec|4|1|Scroll|HELLO|1\n2|5 sec|3|2|Hold|SALE|1\n";
inline const std::string kOld = "1|9 sec|5|2|Hold|OLD MESSAGE THAT IS LONGER|1\n";
inline constexpr uid_t kOtherUser = 12345;
inline constexpr gid_t kOtherGroup = 12345;
inline constexpr uid_t kNobody = 65534;

inline void Save(const std::filesystem::path& p,
                 files::Temporary kind = files::Temporary::UnnamedWhereAllowed) {
  files::SaveLinesSafely(rt::New<rt::FolderItem>(p), kLines, kind);
}

inline struct stat Stat(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st;
}

// Runs fn in a child process as uid:gid, member of `groups` besides (none by default).  Its
// exit status: 0 saved, 1 rt::IOException, 2 anything else; a signal that ended it gives 128 +
// its number.
inline int RunAs(uid_t uid, gid_t gid, const std::function<void()>& fn,
                 const std::vector<gid_t>& groups = {}) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(gid, gid, gid) != 0 ||
        ::setresuid(uid, uid, uid) != 0)
      ::_exit(3);
    int status = 0;
    try {
      fn();
    } catch (const rt::IOException&) {
      status = 1;
    } catch (...) {
      status = 2;
    }
    ::_exit(status);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A folder that the other users may enter.
struct SharedFolder : TempFolder {
  SharedFolder() { ::chmod(path().c_str(), 0755); }
};

// Sets the access list `attribute` (system.posix_acl_access, or system.posix_acl_default on a
// folder) in the kernel's binary form: owner, the user uid, group and mask read and write,
// others read only.
inline void SetAccessList(const std::filesystem::path& p, uid_t uid,
                          const char* attribute = "system.posix_acl_access") {
  struct Entry {
    uint16_t tag, perm;
    uint32_t id;
  };
  struct {
    uint32_t version = 2;
    Entry entries[5];
  } list{2, {{0x01, 6, ~0u}, {0x02, 6, uid}, {0x04, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 4, ~0u}}};
  ASSERT_EQ(::setxattr(p.c_str(), attribute, &list, sizeof list, 0), 0) << std::strerror(errno);
}

inline ssize_t AccessListSize(const std::filesystem::path& p) {
  return ::getxattr(p.c_str(), "system.posix_acl_access", nullptr, 0);
}

// Every extended attribute of the file that the test can see, by name.
inline std::map<std::string, std::string> Attributes(const std::filesystem::path& p) {
  std::map<std::string, std::string> out;
  std::string names(65536, '\0');
  const ssize_t size = ::listxattr(p.c_str(), names.data(), names.size());
  for (ssize_t at = 0; at < size; at += ssize_t(std::strlen(names.data() + at)) + 1) {
    const char* name = names.data() + at;
    std::string value(65536, '\0');
    const ssize_t length = ::getxattr(p.c_str(), name, value.data(), value.size());
    out[name] = length < 0 ? "<unreadable>" : value.substr(0, size_t(length));
  }
  return out;
}

inline void SetAttribute(const std::filesystem::path& p, const char* name,
                         const std::string& value) {
  ASSERT_EQ(::setxattr(p.c_str(), name, value.data(), value.size(), 0), 0)
      << name << ": " << std::strerror(errno);
}

// While one lives, files of this process may not grow past `bytes`, and SIGXFSZ is ignored as
// the program ignores it, so a write beyond fails as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved_;
    small.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*handler_)(int) = SIG_DFL;
};

}  // namespace testfiles
