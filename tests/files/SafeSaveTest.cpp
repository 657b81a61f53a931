// The safe save: the old file survives every failure, and no temporary file is left behind.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "TempFolder.h"
#include "files/SafeSave.h"
#include "runtime/Exceptions.h"

namespace {

namespace fs = std::filesystem;
using testfiles::TempFolder;

const std::vector<String> kLines = {"1|1 sec|4|1|Scroll|HELLO|1", "2|5 sec|3|2|Hold|SALE|1"};
const std::string kOld = "1|9 sec|5|2|Hold|OLD MESSAGE THAT IS LONGER|1\n";

void Save(const fs::path& p) { files::SaveLinesSafely(rt::New<rt::FolderItem>(p), kLines); }

TEST(SafeSave, ReplacesTheFileExactlyAndKeepsItsPermissions) {
  TempFolder dir;
  testfiles::WriteBytes(dir / "m.qmx", kOld);
  ::chmod((dir / "m.qmx").c_str(), 0640);
  Save(dir / "m.qmx");
  EXPECT_EQ(testfiles::ReadBytes(dir / "m.qmx"),
            "1|1 sec|4|1|Scroll|HELLO|1\n2|5 sec|3|2|Hold|SALE|1\n");
  EXPECT_EQ(fs::status(dir / "m.qmx").permissions(), fs::perms(0640));
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"m.qmx"});
}

TEST(SafeSave, FollowsALinkToTheFileItNames) {
  TempFolder dir;
  testfiles::WriteBytes(dir / "real.qmx", kOld);
  fs::create_symlink(dir / "real.qmx", dir / "link.qmx");
  Save(dir / "link.qmx");
  EXPECT_TRUE(fs::is_symlink(dir / "link.qmx"));
  EXPECT_EQ(testfiles::ReadBytes(dir / "real.qmx").substr(0, 10), "1|1 sec|4|");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"link.qmx", "real.qmx"}));
}

// Every way the save can fail leaves what was there and nothing else.
TEST(SafeSave, FailuresLeaveTheOldFileAndNoTemporary) {
  TempFolder dir;
  const fs::path target = dir / "m.qmx";

  {
    SCOPED_TRACE("folder does not exist");
    EXPECT_THROW(Save(dir / "missing" / "m.qmx"), rt::IOException);
    EXPECT_TRUE(dir.Entries().empty());
  }
  {
    SCOPED_TRACE("read-only folder");
    testfiles::WriteBytes(target, kOld);
    ::chmod(dir.path().c_str(), 0555);
    {
      testfiles::PermissionsApply asUser;
      EXPECT_THROW(Save(target), rt::IOException);
    }
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(testfiles::ReadBytes(target), kOld);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"m.qmx"});
  }
  {
    SCOPED_TRACE("read-only file in a writable folder");
    ::chmod(target.c_str(), 0444);
    {
      testfiles::PermissionsApply asUser;
      EXPECT_THROW(Save(target), rt::IOException);
    }
    ::chmod(target.c_str(), 0644);
    EXPECT_EQ(testfiles::ReadBytes(target), kOld);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"m.qmx"});
  }
  {
    SCOPED_TRACE("disk refuses the lines part way");
    // A file-size limit makes the write fail with EFBIG, as a full disk would with ENOSPC.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 20;
    ::setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(Save(target), rt::IOException);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(testfiles::ReadBytes(target), kOld);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"m.qmx"});
  }
  {
    SCOPED_TRACE("the name is taken by a folder");
    fs::create_directory(dir / "taken.qmx");
    testfiles::WriteBytes(dir / "taken.qmx" / "inside", "x");
    EXPECT_THROW(Save(dir / "taken.qmx"), rt::IOException);
    EXPECT_EQ(testfiles::ReadBytes(dir / "taken.qmx" / "inside"), "x");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"m.qmx", "taken.qmx"}));
  }
}

}  // namespace
