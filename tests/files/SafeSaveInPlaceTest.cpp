// After a save the file holds exactly the new bytes, on storage, whichever way it was written;
// and a file written in place saves also where the file system reserves no space (ramfs,
// NFSv3, sshfs), keeping its old bytes when there is no room for the new ones.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <algorithm>
#include <optional>

#include "SafeSaveSupport.h"
#include "SystemCallSpy.h"

namespace {

namespace fs = std::filesystem;
using namespace testfiles;

// Three times the old text: longer than the new one, so that the save must shorten it.
const std::string kLongOld = kOld + kOld + kOld;

bool WasSynced(const fs::path& p, size_t size) {
  const struct stat st = Stat(p);
  const std::vector<SyncedFile> syncs = SyncedFiles();
  return std::any_of(syncs.begin(), syncs.end(), [&](const SyncedFile& s) {
    return s.device == st.st_dev && s.inode == st.st_ino && s.size == off_t(size);
  });
}

TEST(SafeSaveInPlace, TheFileHoldsExactlyTheNewBytesOnStorage) {
  struct Case {
    const char* name;
    const char* old;  // nullptr: no file there yet
    bool secondName;  // written in place
  };
  for (const Case& c :
       {Case{"new file", nullptr, false}, Case{"replacing a longer file", kLongOld.c_str(), false},
        Case{"in place over a longer file", kLongOld.c_str(), true},
        Case{"in place over a shorter file", kOld.c_str(), true}}) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    if (c.old) WriteBytes(dir / "m.qmx", c.old);
    if (c.secondName) fs::create_hard_link(dir / "m.qmx", dir / "other.qmx");
    ForgetSyncs();

    Save(dir / "m.qmx");

    EXPECT_EQ(ReadBytes(dir / "m.qmx"), kNew);
    EXPECT_TRUE(WasSynced(dir / "m.qmx", kNew.size()));
    if (c.secondName) {
      EXPECT_EQ(Stat(dir / "other.qmx").st_ino, Stat(dir / "m.qmx").st_ino);
    }
  }
}

// The files that are written in place, each as a user who may save it.
void SavesInPlaceWithoutReservation(const fs::path& root, bool withAccessList) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> prepare;
    const char* saveAs;
    uid_t user;  // 0: this process
  };
  std::vector<Case> cases = {
      {"a file with a second name",
       [](const fs::path& d) { fs::create_hard_link(d / "m.qmx", d / "other.qmx"); }, "m.qmx", 0},
      {"saved through a link",
       [](const fs::path& d) { fs::create_symlink("m.qmx", d / "link.qmx"); }, "link.qmx", 0},
  };
  if (withAccessList)
    cases.push_back({"a file with an access list",
                     [](const fs::path& d) { SetAccessList(d / "m.qmx", kOtherUser); }, "m.qmx",
                     0});
  if (::geteuid() == 0)
    cases.push_back({"another user's file that the group may write",
                     [](const fs::path& d) {
                       ::chown((d / "m.qmx").c_str(), kOtherUser, kNobody);
                       ::chmod((d / "m.qmx").c_str(), 0660);
                     },
                     "m.qmx", kNobody});
  for (const Case& c : cases) {
    for (const std::string& old : {kLongOld, kOld}) {
      SCOPED_TRACE(std::string(c.name) + (old == kLongOld ? ", longer" : ", shorter"));
      const fs::path dir = root / "case";
      fs::create_directory(dir);
      ::chmod(dir.c_str(), 0755);
      WriteBytes(dir / "m.qmx", old);
      c.prepare(dir);
      const ino_t inode = Stat(dir / "m.qmx").st_ino;

      if (c.user) {
        EXPECT_EQ(RunAs(c.user, c.user, [&] { Save(dir / c.saveAs); }), 0);
      } else {
        EXPECT_NO_THROW(Save(dir / c.saveAs));
      }
      EXPECT_EQ(ReadBytes(dir / "m.qmx"), kNew);
      EXPECT_EQ(Stat(dir / "m.qmx").st_ino, inode);
      fs::remove_all(dir);
    }
  }

  SCOPED_TRACE("no room for the new bytes");
  const fs::path dir = root / "full";
  fs::create_directory(dir);
  WriteBytes(dir / "m.qmx", kOld);
  fs::create_hard_link(dir / "m.qmx", dir / "other.qmx");
  {
    FileSizeLimit limit(kOld.size() + 2);
    EXPECT_THROW(Save(dir / "m.qmx"), rt::IOException);
  }
  EXPECT_EQ(ReadBytes(dir / "m.qmx"), kOld);
  EXPECT_EQ(TempFolder::EntriesOf(dir), (std::vector<std::string>{"m.qmx", "other.qmx"}));
  fs::remove_all(dir);
}

// An old file already longer than the file-size limit: a write from its start would stop at
// the limit, part new and part old.
TEST(SafeSaveInPlace, ALimitBelowTheNewSizeLeavesALongerOldFileWhole) {
  for (bool reserves : {true, false}) {
    SCOPED_TRACE(reserves ? "the file system reserves space" : "no reservation");
    std::optional<ReservationRefused> refused;
    if (!reserves) refused.emplace();
    TempFolder dir;
    WriteBytes(dir / "m.qmx", kLongOld);
    fs::create_hard_link(dir / "m.qmx", dir / "other.qmx");
    {
      FileSizeLimit limit(kNew.size() / 2);
      EXPECT_THROW(Save(dir / "m.qmx"), rt::IOException);
    }
    EXPECT_EQ(ReadBytes(dir / "m.qmx"), kLongOld);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"m.qmx", "other.qmx"}));
  }
}

// The limit is the largest size a file may have, not one it must stay below: a save exactly as
// large succeeds in every way of saving, one byte more fails and leaves the old file whole.
TEST(SafeSaveInPlace, ASaveExactlyAsLargeAsTheFileSizeLimitSucceeds) {
  struct Case {
    const char* name;
    const std::string* old;  // nullptr: no file there yet
    bool secondName;         // written in place
    bool reserves;           // the file system reserves space
  };
  for (const Case& c :
       {Case{"in place over a shorter file", &kOld, true, true},
        Case{"in place over a longer file", &kLongOld, true, true},
        Case{"in place, no reservation", &kOld, true, false},
        Case{"in place over a longer file, no reservation", &kLongOld, true, false},
        Case{"replaced", &kOld, false, true}, Case{"new file", nullptr, false, true}}) {
    for (size_t limit : {kNew.size(), kNew.size() - 1}) {
      const bool fits = limit == kNew.size();
      SCOPED_TRACE(std::string(c.name) + (fits ? ", exactly the limit" : ", a byte over it"));
      std::optional<ReservationRefused> refused;
      if (!c.reserves) refused.emplace();
      TempFolder dir;
      if (c.old) WriteBytes(dir / "m.qmx", *c.old);
      if (c.secondName) fs::create_hard_link(dir / "m.qmx", dir / "other.qmx");
      const std::vector<std::string> entries = dir.Entries();
      {
        FileSizeLimit sizeLimit(limit);
        if (fits) {
          EXPECT_NO_THROW(Save(dir / "m.qmx"));
        } else {
          EXPECT_THROW(Save(dir / "m.qmx"), rt::IOException);
        }
      }
      if (fits) {
        EXPECT_EQ(ReadBytes(dir / "m.qmx"), kNew);
        EXPECT_EQ(dir.Entries(), c.old ? entries : std::vector<std::string>{"m.qmx"});
      } else {
        EXPECT_EQ(dir.Entries(), entries);
        if (c.old) {
          EXPECT_EQ(ReadBytes(dir / "m.qmx"), *c.old);
        }
      }
    }
  }
}

TEST(SafeSaveInPlace, SavesWhereTheFileSystemReservesNoSpace) {
  SharedFolder dir;
  ReservationRefused refused;
  SavesInPlaceWithoutReservation(dir.path(), true);
}

// A ramfs mounted on a scratch folder for as long as it lives.
class RamFolder {
 public:
  RamFolder() : mounted_(::mount("ramfs", dir_.path().c_str(), "ramfs", 0, "mode=0755") == 0) {}
  ~RamFolder() {
    if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
  }
  RamFolder(const RamFolder&) = delete;
  RamFolder& operator=(const RamFolder&) = delete;
  bool Mounted() const { return mounted_; }
  const fs::path& path() const { return dir_.path(); }

 private:
  TempFolder dir_;
  bool mounted_;
};

// A ramfs, where the C library's stand-in for a reservation reads the file it may only write.
TEST(SafeSaveInPlace, SavesOnARamfs) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a ramfs";
  RamFolder ram;
  if (!ram.Mounted()) GTEST_SKIP() << "cannot mount a ramfs here: " << std::strerror(errno);
  SavesInPlaceWithoutReservation(ram.path(), false);
}

}  // namespace
