// The checks of a plug-in file as installed: who can change it, its digest and its folder, what
// kind of file it is, its size, its digest and its image, each refusal with its reason.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "PluginChildProcess.h"
#include "TempFolder.h"
#include "runtime/PluginAccess.h"
#include "runtime/PluginDigest.h"
#include "runtime/PluginFile.h"

namespace {

namespace fs = std::filesystem;
using testfiles::ReadBytes;
using testfiles::WriteBytes;

constexpr off_t kLargestPluginFile = off_t(256) << 20;

std::string DigestOf(const std::string& bytes, const std::string& name) {
  return rt::Sha256Hex(std::as_bytes(std::span(bytes.data(), bytes.size()))) + "  " + name + "\n";
}

// The digest line of a file too large to hold in memory, by the system's own tool.
std::string DigestOfFile(const fs::path& file) {
  const std::string command = "sha256sum '" + file.string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {};
  char hex[65] = {};
  const size_t got = std::fread(hex, 1, 64, pipe);
  ::pclose(pipe);
  return got == 64 ? std::string(hex) + "  " + file.filename().string() + "\n" : std::string();
}

TEST(PluginAccess, OnlyRootAndTheProgramsOwnerMayChangeAPlugin) {
  constexpr uid_t kOwner = 1000, kOther = 1001;
  const struct {
    const char* what;
    rt::FileAccess access;
    bool groupIsOwnerAlone;
    rt::ForeignWriter writer;
  } rows[] = {
      {"installed by root", {0, 0, 0755}, false, rt::ForeignWriter::kNone},
      {"the owner's build, umask 022", {kOwner, kOwner, 0755}, false, rt::ForeignWriter::kNone},
      {"root's build, umask 002", {0, 0, 0775}, true, rt::ForeignWriter::kNone},
      {"the owner's build, umask 002, private group",
       {kOwner, kOwner, 0775},
       true,
       rt::ForeignWriter::kNone},
      {"group-writable, shared group", {kOwner, 100, 0775}, false, rt::ForeignWriter::kGroup},
      {"group-writable through an access list",
       {kOwner, kOwner, 0775, true},
       true,
       rt::ForeignWriter::kAccessList},
      {"an access list that grants no write",
       {kOwner, kOwner, 0755, true},
       true,
       rt::ForeignWriter::kNone},
      {"writable by anyone", {kOwner, kOwner, 0757}, true, rt::ForeignWriter::kAnyone},
      {"root's, writable by anyone", {0, 0, 0777}, true, rt::ForeignWriter::kAnyone},
      {"sticky does not help a plug-in folder", {0, 0, 01777}, true, rt::ForeignWriter::kAnyone},
      {"another user's", {kOther, kOther, 0755}, true, rt::ForeignWriter::kOtherOwner},
      {"another user's, read-only", {kOther, kOther, 0555}, true, rt::ForeignWriter::kOtherOwner},
  };
  for (const auto& row : rows)
    EXPECT_EQ(rt::WhoElseCanChange(row.access, kOwner, row.groupIsOwnerAlone), row.writer)
        << row.what;
  // Root's own group has root alone; nobody else is root's group's member by it.
  EXPECT_TRUE(rt::GroupIsUserAlone(0, 0));
  EXPECT_FALSE(rt::GroupIsUserAlone(0, 65534));
}

// A plug-in folder holding a copy of a test plug-in and its digest, as the build makes them.
class PluginFolder : public testing::Test {
 protected:
  void SetUp() override {
    bytes_ = ReadBytes(TDE_TEST_PLUGIN_DIR "/testwidget.so");
    ASSERT_GT(bytes_.size(), 4096u);
    folder_ = scratch_ / "plugins";
    outside_ = scratch_ / "anyone";
    fs::create_directory(folder_);
    fs::create_directory(outside_);
    ::chmod(outside_.c_str(), 0777);
    Reset();
  }
  void Reset() {
    for (const fs::path& f : {folder_, outside_}) {
      ::chmod(f.c_str(), f == folder_ ? 0755 : 0777);
      for (const auto& e : fs::directory_iterator(f)) fs::remove_all(e.path());
    }
    WriteBytes(folder_ / "p.so", bytes_);
    WriteBytes(folder_ / "p.so.sha256", DigestOf(bytes_, "p.so"));
    ::chmod((folder_ / "p.so").c_str(), 0755);
    ::chmod((folder_ / "p.so.sha256").c_str(), 0644);
  }
  rt::PluginFileCheck Check(uid_t programOwner = ::geteuid()) const {
    return rt::CheckPluginFile(folder_, "p.so", programOwner);
  }

  testfiles::TempFolder scratch_;
  fs::path folder_, outside_;
  std::string bytes_;
};

TEST_F(PluginFolder, EachTamperingIsRefusedWithItsReason) {
  const fs::path plugin = folder_ / "p.so", digest = folder_ / "p.so.sha256";
  const struct {
    const char* what;
    std::function<void()> tamper;
    std::string refusal;  // empty: loaded
  } rows[] = {
      {"as built", [] {}, ""},
      {"as built by umask 002", [&] { ::chmod(plugin.c_str(), 0775); }, ""},
      {"a link out of the folder, into one anyone may write",
       [&] {
         fs::rename(plugin, outside_ / "p.so");
         fs::create_symlink(outside_ / "p.so", plugin);
       },
       "is a symbolic link, not a regular file"},
      {"a link to a file of the folder",
       [&] {
         fs::rename(plugin, folder_ / "q.so");
         fs::create_symlink("q.so", plugin);
       },
       "is a symbolic link, not a regular file"},
      {"its digest a link",
       [&] {
         fs::rename(digest, outside_ / "p.so.sha256");
         fs::create_symlink(outside_ / "p.so.sha256", digest);
       },
       "its digest file is a symbolic link, not a regular file"},
      {"a folder", [&] { fs::remove(plugin), fs::create_directory(plugin); },
       "is not a regular file"},
      {"a pipe", [&] { fs::remove(plugin), ::mkfifo(plugin.c_str(), 0600); },
       "is not a regular file"},
      {"missing", [&] { fs::remove(plugin); },
       std::string("cannot be opened: ") + std::strerror(ENOENT)},
      {"without its digest", [&] { fs::remove(digest); },
       std::string("its digest file cannot be opened: ") + std::strerror(ENOENT)},
      {"the folder writable by anyone", [&] { ::chmod(folder_.c_str(), 0777); },
       "its folder is writable by anyone"},
      {"the plug-in writable by anyone", [&] { ::chmod(plugin.c_str(), 0757); },
       "is writable by anyone"},
      {"the digest writable by anyone", [&] { ::chmod(digest.c_str(), 0646); },
       "its digest file is writable by anyone"},
      {"another build's bytes",
       [&] { WriteBytes(plugin, ReadBytes(TDE_TEST_PLUGIN_DIR "/oldwidget.so")); },
       "its bytes differ from the digest the build recorded"},
      {"a digest of 65 characters",
       [&] { WriteBytes(digest, DigestOf(bytes_, "p.so").substr(0, 64) + "0"); },
       "its digest file records no digest"},
      {"cut short, with a digest of what is left",
       [&] {
         const std::string cut = bytes_.substr(0, 4096);
         WriteBytes(plugin, cut);
         WriteBytes(digest, DigestOf(cut, "p.so"));
       },
       "is not a loadable image: it is cut short"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Reset();
    row.tamper();
    const rt::PluginFileCheck check = Check();
    EXPECT_EQ(check.refusal, row.refusal);
    EXPECT_EQ(check.plugin.has_value(), row.refusal.empty());
  }
}

// A file or folder that no one but its owner can change is still refused when its owner is
// neither root nor the owner of the program.  Root gives the plug-in to another user; another
// user is told that the program's owner is someone else, so its own folder is foreign.
TEST_F(PluginFolder, AnotherUsersPluginIsRefused) {
  const std::string foreign = "is owned by a user who is neither root nor the owner of the program";
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown((folder_ / "p.so").c_str(), 65534, 65534), 0);
    EXPECT_EQ(Check(0).refusal, foreign);
  } else {
    EXPECT_EQ(Check(::geteuid() + 1).refusal, "its folder " + foreign);
  }
}

// An access list that lets another user write is read from the file itself: the group bits
// then show the list's mask, and the owner's private group no longer vouches for them.
TEST_F(PluginFolder, APluginItsAccessListLetsOthersWriteIsRefused) {
  // The kernel's form: owner, user 65534 and the mask read and write; group and others read.
  struct Entry {
    uint16_t tag, perm;
    uint32_t id;
  };
  const struct {
    uint32_t version;
    Entry entries[5];
  } list{2, {{0x01, 6, ~0u}, {0x02, 6, 65534}, {0x04, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 4, ~0u}}};
  if (::setxattr((folder_ / "p.so").c_str(), "system.posix_acl_access", &list, sizeof list, 0))
    GTEST_SKIP() << "the file system keeps no access list: " << std::strerror(errno);
  EXPECT_EQ(Check().refusal, "may be written by users its access list names");
}

// A group-writable plug-in folder and plug-in of its owner's private group, as a build with
// umask 002 leaves them, are loaded only while no entry of the user and group databases lets
// another user into that group: a gid may have several group entries, each with members, and
// users whose primary group it is are listed by none.  Private databases stand in the system's,
// in a mount namespace of the test's own.
TEST_F(PluginFolder, AGroupIsPrivateOnlyWhileNoEntryOfItsGidLetsAnotherUserIn) {
  // As root the files are given to a user of the test's making; another user keeps its own.
  const uid_t alice = ::geteuid() == 0 ? 5001 : ::geteuid();
  const gid_t group = ::geteuid() == 0 ? 5001 : ::getegid();
  const std::string uid = std::to_string(alice), gid = std::to_string(group);
  const std::string bob = "bob:x:" + std::to_string(alice + 1) + ":" + std::to_string(group + 1) +
                          "::/nonexistent:/bin/sh\n";
  const std::string users = "alice:x:" + uid + ":" + gid + "::/nonexistent:/bin/sh\n" + bob;
  const std::string refused = "its folder is writable by its group, which others belong to";
  const struct {
    const char* what;
    std::string groups, users;
    bool alone;
  } rows[] = {
      {"alice's private group", "alice:x:" + gid + ":\n", users, true},
      {"listing alice alone, twice", "alice:x:" + gid + ":alice\nalias:x:" + gid + ":alice\n",
       users, true},
      {"listing bob", "alice:x:" + gid + ":bob\n", users, false},
      {"listing alice and bob", "alice:x:" + gid + ":alice,bob\n", users, false},
      {"a second entry of the gid listing bob", "alice:x:" + gid + ":\nshare:x:" + gid + ":bob\n",
       users, false},
      {"bob's primary group", "alice:x:" + gid + ":\n",
       users + "carol:x:" + std::to_string(alice + 2) + ":" + gid + "::/nonexistent:/bin/sh\n",
       false},
      {"no entry of the gid", "other:x:" + std::to_string(group + 1) + ":\n", users, false},
      {"of no member", "alice:x:" + gid + ":\n",
       "alice:x:" + uid + ":" + std::to_string(group + 2) + "::/nonexistent:/bin/sh\n" + bob,
       false},
  };
  const fs::path groupFile = scratch_ / "group", passwdFile = scratch_ / "passwd";
  WriteBytes(groupFile, "");
  WriteBytes(passwdFile, "");
  ::chmod(folder_.c_str(), 0775);
  ::chmod((folder_ / "p.so").c_str(), 0775);
  for (const fs::path& f : {folder_, folder_ / "p.so", folder_ / "p.so.sha256"})
    ASSERT_EQ(::chown(f.c_str(), alice, group), 0) << f;

  const plugintests::ChildRun run = plugintests::InChild(CLONE_NEWNS, [&] {
    if (::mount(groupFile.c_str(), "/etc/group", nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(passwdFile.c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0)
      throw plugintests::Unable(
          std::string("cannot put private user and group databases in place: ") +
          std::strerror(errno));
    std::string seen;
    for (const auto& row : rows) {
      WriteBytes(groupFile, row.groups);
      WriteBytes(passwdFile, row.users);
      seen += std::string(row.what) + ": " +
              (rt::GroupIsUserAlone(group, alice) ? "alone" : "not alone") + ", " +
              rt::CheckPluginFile(folder_, "p.so", alice).refusal + "\n";
    }
    return seen;
  });
  if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
  std::string expected;
  for (const auto& row : rows)
    expected +=
        std::string(row.what) + ": " + (row.alone ? "alone, " : "not alone, " + refused) + "\n";
  EXPECT_EQ(run.result, expected);
}

// A sound plug-in padded past the bound, beside the digest of the padded file, is refused from
// its size alone, before a byte is read: memory that the system overcommits would hold it.
TEST_F(PluginFolder, APluginPastTheSizeBoundIsRefusedBeforeItIsRead) {
  const fs::path plugin = folder_ / "p.so";
  const int fd = ::open(plugin.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  const int padded = ::ftruncate(fd, kLargestPluginFile + 1);
  ::close(fd);
  if (padded != 0) GTEST_SKIP() << "the file system takes no sparse file of that size";
  const std::string digest = DigestOfFile(plugin);
  ASSERT_FALSE(digest.empty());
  WriteBytes(folder_ / "p.so.sha256", digest);
  EXPECT_EQ(Check().refusal,
            "is larger than any plug-in (" + std::to_string(kLargestPluginFile + 1) + " bytes)");

  // At the bound it is read, matched and loaded as any other.
  ASSERT_EQ(::truncate(plugin.c_str(), kLargestPluginFile), 0);
  WriteBytes(folder_ / "p.so.sha256", DigestOfFile(plugin));
  EXPECT_EQ(Check().refusal, "");
}

// The host compares the checked descriptor's identity just before the loader maps it: another
// file put in the path's place, or a write into the checked file, shows there; and the
// descriptor never reads the file put in its place.
TEST_F(PluginFolder, TheCheckedDescriptorShowsAReplacementAndAWrite) {
  rt::PluginFileCheck check = Check();
  ASSERT_TRUE(check.plugin);
  EXPECT_EQ(rt::IdentityOf(check.plugin->fd.get()), check.plugin->identity);
  WriteBytes(folder_ / "new.so", "planted");
  fs::rename(folder_ / "new.so", folder_ / "p.so");
  EXPECT_NE(rt::IdentityOf(check.plugin->fd.get()), check.plugin->identity);
  std::string head(4, '\0');
  EXPECT_EQ(::pread(check.plugin->fd.get(), head.data(), 4, 0), 4);
  EXPECT_EQ(head,
            "\x7f"
            "ELF");

  Reset();
  check = Check();
  ASSERT_TRUE(check.plugin);
  {
    std::fstream f(folder_ / "p.so", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(100);
    f << 'X';
  }
  EXPECT_NE(rt::IdentityOf(check.plugin->fd.get()), check.plugin->identity);
}

}  // namespace
