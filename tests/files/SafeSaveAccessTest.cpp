// A new file put in the old one's place lets in exactly whom the old one did: an access list
// that the folder would hand every new file is not taken on, and the user's extended
// attributes are.  Where that cannot be made so, the file is written in place.
#include <fcntl.h>
#include <gtest/gtest.h>

#include "SafeSaveSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace testfiles;

// Whether the user uid may open the file to read it.
bool MayRead(uid_t uid, const fs::path& p) {
  return RunAs(uid, uid, [&] {
           const int fd = ::open(p.c_str(), O_RDONLY);
           if (fd < 0) throw rt::IOException("cannot read", errno);
           ::close(fd);
         }) == 0;
}

TEST(SafeSaveAccess, ANewFileInItsPlaceHasExactlyTheOldAccess) {
  TempFolder dir;
  ::chmod(dir.path().c_str(), 0755);
  SetAccessList(dir.path(), kOtherUser, "system.posix_acl_default");
  const fs::path file = dir / "m.qmx";
  WriteBytes(file, kOld);
  // Made by hand with no access list, as a program that sets its own would leave it.
  ASSERT_EQ(::removexattr(file.c_str(), "system.posix_acl_access"), 0);
  ::chmod(file.c_str(), 0640);
  SetAttribute(file, "user.xdg.origin.url", "https://example.com/m.qmx");
  const struct stat before = Stat(file);
  const auto attributes = Attributes(file);

  Save(file);

  const struct stat after = Stat(file);
  EXPECT_EQ(ReadBytes(file), kNew);
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(AccessListSize(file), -1);
  EXPECT_EQ(Attributes(file), attributes);
  if (::geteuid() == 0) {
    EXPECT_FALSE(MayRead(kOtherUser, file));
  }
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"m.qmx"});
}

// The owner may not read the attributes of a file they made write-only, so a new file could
// not be given them: the old one is written in place and keeps them, and the temporary that
// was made for the new one, named or not, is gone.
TEST(SafeSaveAccess, AttributesThatCannotBeCarriedOverMeanWritingInPlace) {
  for (files::Temporary kind : {files::Temporary::UnnamedWhereAllowed, files::Temporary::Named}) {
    SCOPED_TRACE(kind == files::Temporary::Named ? "named temporary" : "unnamed temporary");
    TempFolder dir;
    const fs::path file = dir / "m.qmx";
    WriteBytes(file, kOld);
    SetAttribute(file, "user.note", "kept");
    ::chmod(file.c_str(), 0200);
    const ino_t inode = Stat(file).st_ino;
    {
      PermissionsApply asUser;
      Save(file, kind);
    }
    ::chmod(file.c_str(), 0600);
    EXPECT_EQ(ReadBytes(file), kNew);
    EXPECT_EQ(Stat(file).st_ino, inode);
    EXPECT_EQ(Attributes(file), (std::map<std::string, std::string>{{"user.note", "kept"}}));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"m.qmx"});
  }
}

}  // namespace
