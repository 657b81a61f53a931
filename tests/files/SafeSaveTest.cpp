// The safe save: the user keeps the file they had (owner, group, mode, other names, the
// kernel's checks on links), the old file survives every failure, and nothing is left behind.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>

#include "SafeSaveSupport.h"
#include "SystemCallSpy.h"

namespace {

namespace fs = std::filesystem;
using files::Temporary;
using namespace testfiles;

// Each case: what is there before the save, and what the user must find after it.
TEST(SafeSave, KeepsTheFileTheUserHad) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to another user";
  struct Case {
    const char* name;
    std::function<void(TempFolder&)> prepare;
    fs::path saveAs;  // relative to the folder
    bool replaced;    // a new inode took the name, rather than the old one written in place
  };
  for (const Case& c : {
           Case{"own file, mode 640",
                [](TempFolder& d) {
                  WriteBytes(d / "m.qmx", kOld);
                  ::chmod((d / "m.qmx").c_str(), 0640);
                },
                "m.qmx", true},
           Case{"another user's file, mode 600",
                [](TempFolder& d) {
                  WriteBytes(d / "m.qmx", kOld);
                  ::chown((d / "m.qmx").c_str(), kOtherUser, kOtherGroup);
                  ::chmod((d / "m.qmx").c_str(), 0600);
                },
                "m.qmx", true},
           Case{"a file with a second name",
                [](TempFolder& d) {
                  WriteBytes(d / "m.qmx", kOld);
                  fs::create_hard_link(d / "m.qmx", d / "other-name.qmx");
                },
                "m.qmx", false},
           Case{"a file with an access list",
                [](TempFolder& d) {
                  WriteBytes(d / "m.qmx", kOld);
                  SetAccessList(d / "m.qmx", kOtherUser);
                },
                "m.qmx", false},
           Case{"saved through a link",
                [](TempFolder& d) {
                  WriteBytes(d / "m.qmx", kOld);
                  fs::create_symlink("m.qmx", d / "link.qmx");
                },
                "link.qmx", false},
           Case{"another user's file with attributes of every kind",
                [](TempFolder& d) {
                  WriteBytes(d / "m.qmx", kOld);
                  ::chown((d / "m.qmx").c_str(), kOtherUser, kOtherGroup);
                  SetAttribute(d / "m.qmx", "user.xdg.origin.url", "https://example.com/m.qmx");
                  SetAttribute(d / "m.qmx", "user.empty", "");
                  SetAttribute(d / "m.qmx", "security.tde-label", "kept");
                  SetAttribute(d / "m.qmx", "trusted.tde-mark", "kept too");
                },
                "m.qmx", true},
       }) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    c.prepare(dir);
    const std::vector<std::string> entries = dir.Entries();
    const struct stat before = Stat(dir / "m.qmx");
    const ssize_t accessList = AccessListSize(dir / "m.qmx");
    const auto attributes = Attributes(dir / "m.qmx");

    Save(dir / c.saveAs);

    const struct stat after = Stat(dir / "m.qmx");
    EXPECT_EQ(ReadBytes(dir / "m.qmx"), kNew);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    EXPECT_EQ(after.st_ino != before.st_ino, c.replaced);
    EXPECT_EQ(AccessListSize(dir / "m.qmx"), accessList);
    EXPECT_EQ(Attributes(dir / "m.qmx"), attributes);
    EXPECT_EQ(dir.Entries(), entries);
    for (const std::string& e : entries) EXPECT_EQ(ReadBytes(dir / e), kNew) << e;
  }
}

// A user who may write a file but not its folder, or who cannot give a new file the owner of
// the old one, has it written in place; a new file in a folder they may not write is refused.
TEST(SafeSave, AnUnprivilegedUserKeepsOwnerAndWritesWhereTheyMay) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  {
    SCOPED_TRACE("own file in a folder the user may not write");
    SharedFolder dir;
    WriteBytes(dir / "m.qmx", kOld);
    ::chown((dir / "m.qmx").c_str(), kNobody, kNobody);
    const ino_t inode = Stat(dir / "m.qmx").st_ino;
    EXPECT_EQ(RunAs(kNobody, kNobody, [&] { Save(dir / "m.qmx"); }), 0);
    EXPECT_EQ(ReadBytes(dir / "m.qmx"), kNew);
    EXPECT_EQ(Stat(dir / "m.qmx").st_ino, inode);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"m.qmx"});

    EXPECT_EQ(RunAs(kNobody, kNobody, [&] { Save(dir / "new.qmx"); }), 1);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"m.qmx"});
  }
  {
    SCOPED_TRACE("another user's file that the group may write");
    SharedFolder dir;
    ::chmod(dir.path().c_str(), 0777);
    WriteBytes(dir / "m.qmx", kOld);
    ::chown((dir / "m.qmx").c_str(), kOtherUser, kNobody);
    ::chmod((dir / "m.qmx").c_str(), 0660);
    EXPECT_EQ(RunAs(kNobody, kNobody, [&] { Save(dir / "m.qmx"); }), 0);
    const struct stat after = Stat(dir / "m.qmx");
    EXPECT_EQ(ReadBytes(dir / "m.qmx"), kNew);
    EXPECT_EQ(after.st_uid, kOtherUser);
    EXPECT_EQ(after.st_gid, kNobody);
    EXPECT_EQ(after.st_mode & 07777, 0660u);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"m.qmx"});
  }
}

// A link that another user planted in a sticky world-writable folder is not followed to a
// file of ours: the kernel refuses it, as it would for any program.
TEST(SafeSave, ALinkPlantedInASharedFolderIsRefusedByTheKernel) {
  std::ifstream setting("/proc/sys/fs/protected_symlinks");
  int protectedSymlinks = 0;
  setting >> protectedSymlinks;
  if (protectedSymlinks != 1) GTEST_SKIP() << "fs.protected_symlinks is off";
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant a link as another user";
  SharedFolder dir;
  WriteBytes(dir / "mine.qmx", kOld);
  fs::create_directory(dir / "shared");
  ::chmod((dir / "shared").c_str(), 01777);
  fs::create_symlink(dir / "mine.qmx", dir / "shared" / "m.qmx");
  ASSERT_EQ(::lchown((dir / "shared" / "m.qmx").c_str(), kOtherUser, kOtherGroup), 0);

  EXPECT_THROW(Save(dir / "shared" / "m.qmx"), rt::IOException);
  EXPECT_EQ(ReadBytes(dir / "mine.qmx"), kOld);
  EXPECT_TRUE(fs::is_symlink(dir / "shared" / "m.qmx"));
}

// A disk without room for the new lines fails before the old contents change, whether the
// file is replaced or written in place.  A file-size limit stands for the full disk.
TEST(SafeSave, AFullDiskLeavesTheOldFileAsItWas) {
  for (bool secondName : {false, true}) {
    SCOPED_TRACE(secondName ? "written in place" : "replaced");
    TempFolder dir;
    WriteBytes(dir / "m.qmx", kOld);
    if (secondName) fs::create_hard_link(dir / "m.qmx", dir / "other.qmx");
    const std::vector<std::string> entries = dir.Entries();

    {
      FileSizeLimit limit(kOld.size() + 2);  // room for the old file, not for the new one
      EXPECT_THROW(Save(dir / "m.qmx"), rt::IOException);
    }

    EXPECT_EQ(ReadBytes(dir / "m.qmx"), kOld);
    EXPECT_EQ(dir.Entries(), entries);
  }
}

bool FolderTakesUnnamedFiles(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// A save killed while it writes: the file size limit ends the process the way a kill would,
// part way through the temporary.  An unnamed temporary leaves nothing; a named one is left
// and goes at the next save of that name.
TEST(SafeSave, ASaveKilledHalfWayLeavesTheFileAndNoTemporaryForLong) {
  std::vector<String> many(200, "1|1 sec|3|1|Scroll|A LONG ENOUGH MESSAGE TO BE CUT|1");
  auto killedSave = [&](const fs::path& p, Temporary kind) {
    pid_t pid = ::fork();
    if (pid == 0) {
      rlimit noCore{0, 0}, small{4096, 4096};
      ::setrlimit(RLIMIT_CORE, &noCore);
      std::signal(SIGXFSZ, SIG_DFL);
      ::setrlimit(RLIMIT_FSIZE, &small);
      files::SaveLinesSafely(rt::New<rt::FolderItem>(p), many, kind);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
  };

  TempFolder dir;
  WriteBytes(dir / "m.qmx", kOld);
  WriteBytes(dir / ".other.qmx.saving-0123456789abcdef", "another file's");
  const std::vector<std::string> entries = dir.Entries();
  if (FolderTakesUnnamedFiles(dir.path())) {
    killedSave(dir / "m.qmx", Temporary::UnnamedWhereAllowed);
    EXPECT_EQ(ReadBytes(dir / "m.qmx"), kOld);
    EXPECT_EQ(dir.Entries(), entries);
  }

  killedSave(dir / "m.qmx", Temporary::Named);
  EXPECT_EQ(ReadBytes(dir / "m.qmx"), kOld);
  ASSERT_EQ(dir.Entries().size(), entries.size() + 1);

  Save(dir / "m.qmx");
  EXPECT_EQ(ReadBytes(dir / "m.qmx"), kNew);
  EXPECT_EQ(dir.Entries(), entries);
}

// Every other way the save can fail leaves what was there and nothing else.
TEST(SafeSave, FailuresLeaveTheOldFileAndNoTemporary) {
  TempFolder dir;
  const fs::path target = dir / "m.qmx";
  WriteBytes(target, kOld);
  fs::create_directory(dir / "taken.qmx");
  WriteBytes(dir / "taken.qmx" / "inside", "x");
  fs::create_symlink("nowhere.qmx", dir / "dangling.qmx");
  ASSERT_EQ(::mkfifo((dir / "pipe.qmx").c_str(), 0644), 0);
  const std::vector<std::string> entries = dir.Entries();

  for (Temporary kind : {Temporary::UnnamedWhereAllowed, Temporary::Named}) {
    for (const fs::path& p : {dir / "missing" / "m.qmx", dir / "taken.qmx", dir / "dangling.qmx",
                              dir / "pipe.qmx", fs::path("/dev/null")}) {
      SCOPED_TRACE(p);
      EXPECT_THROW(Save(p, kind), rt::IOException);
    }
    SCOPED_TRACE("read-only file");
    ::chmod(target.c_str(), 0444);
    {
      testfiles::PermissionsApply asUser;
      EXPECT_THROW(Save(target, kind), rt::IOException);
    }
    ::chmod(target.c_str(), 0644);
  }
  EXPECT_EQ(ReadBytes(target), kOld);
  EXPECT_EQ(ReadBytes(dir / "taken.qmx" / "inside"), "x");
  EXPECT_EQ(dir.Entries(), entries);
}

// Where the file system makes no unnamed temporaries, the save writes a named one.  A save
// that fails once it is there (no room for the new lines) removes it again and leaves the old
// file; the next save goes through.
TEST(SafeSave, AFailedSaveThroughANamedTemporaryLeavesNone) {
  for (bool fileSystemRefusesUnnamed : {true, false}) {
    for (bool oldFile : {false, true}) {
      SCOPED_TRACE(std::string(fileSystemRefusesUnnamed ? "no unnamed files here"
                                                        : "a named temporary asked for") +
                   (oldFile ? ", replacing a file" : ", a new file"));
      const Temporary kind =
          fileSystemRefusesUnnamed ? Temporary::UnnamedWhereAllowed : Temporary::Named;
      TempFolder dir;
      WriteBytes(dir / "other.qmx", "another file");
      if (oldFile) WriteBytes(dir / "m.qmx", kOld);
      const std::vector<std::string> entries = dir.Entries();
      std::optional<UnnamedFilesRefused> refused;
      if (fileSystemRefusesUnnamed) refused.emplace();
      {
        FileSizeLimit limit(kOld.size() + 2);  // room for the old file, not for the new one
        EXPECT_THROW(Save(dir / "m.qmx", kind), rt::IOException);
      }
      EXPECT_EQ(dir.Entries(), entries);
      if (oldFile) {
        EXPECT_EQ(ReadBytes(dir / "m.qmx"), kOld);
      }

      Save(dir / "m.qmx", kind);
      EXPECT_EQ(ReadBytes(dir / "m.qmx"), kNew);
      EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"m.qmx", "other.qmx"}));
      if (refused) {
        EXPECT_EQ(refused->Refused(), 2);
      }
    }
  }
}

// The user's group other than their primary one, if they are in one.
std::optional<gid_t> SecondGroupOfThisUser() {
  std::vector<gid_t> groups(size_t(std::max(::getgroups(0, nullptr), 0)));
  groups.resize(size_t(std::max(::getgroups(int(groups.size()), groups.data()), 0)));
  for (gid_t g : groups)
    if (g != ::getegid()) return g;
  return std::nullopt;
}

// A file of the user's own in another of their groups (a shared project's folder) can be given
// that group again, so a new file replaces it whole, with owner, group and mode as they were.
TEST(SafeSave, AnOwnFileInAnotherOfTheUsersGroupsIsReplacedWhole) {
  uid_t user = ::geteuid();
  gid_t group = 0;
  std::vector<gid_t> memberOf;
  if (user == 0) {
    user = kNobody;
    group = kOtherGroup;
    memberOf = {kOtherGroup};
  } else if (std::optional<gid_t> second = SecondGroupOfThisUser()) {
    group = *second;
  } else {
    GTEST_SKIP() << "needs a user in a group besides their primary one: root, or such a user";
  }
  SharedFolder dir;
  ASSERT_EQ(::chown(dir.path().c_str(), user, gid_t(-1)), 0);
  const fs::path file = dir / "m.qmx";
  WriteBytes(file, kOld);
  ASSERT_EQ(::chown(file.c_str(), user, group), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  const struct stat before = Stat(file);

  if (::geteuid() == 0) {
    EXPECT_EQ(RunAs(
                  user, kNobody, [&] { Save(file); }, memberOf),
              0);
  } else {
    Save(file);
  }

  const struct stat after = Stat(file);
  EXPECT_EQ(ReadBytes(file), kNew);
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, user);
  EXPECT_EQ(after.st_gid, group);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"m.qmx"});
}

// One whose group the user is not in cannot be given it again: it is written in place and
// keeps its group.  Only root can make such a file of the user's.
TEST(SafeSave, AnOwnFileInAGroupTheUserIsNotInIsWrittenInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a user's file a group not theirs";
  SharedFolder dir;
  ASSERT_EQ(::chown(dir.path().c_str(), kNobody, kNobody), 0);
  const fs::path file = dir / "m.qmx";
  WriteBytes(file, kOld);
  ASSERT_EQ(::chown(file.c_str(), kNobody, kOtherGroup), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  const struct stat before = Stat(file);

  EXPECT_EQ(RunAs(kNobody, kNobody, [&] { Save(file); }), 0);

  const struct stat after = Stat(file);
  EXPECT_EQ(ReadBytes(file), kNew);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_gid, kOtherGroup);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"m.qmx"});
}

TEST(SafeSave, ANewFileTakesTheUsualMode) {
  for (Temporary kind : {Temporary::UnnamedWhereAllowed, Temporary::Named}) {
    TempFolder dir;
    mode_t old = ::umask(022);
    Save(dir / "m.qmx", kind);
    ::umask(old);
    EXPECT_EQ(ReadBytes(dir / "m.qmx"), kNew);
    EXPECT_EQ(Stat(dir / "m.qmx").st_mode & 07777, 0644u);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"m.qmx"});
  }
}

}  // namespace
