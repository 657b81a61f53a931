// Start-up with USB plug-ins that are missing, damaged, not the ones the build made or not as
// installed (links out of the folder, files or folder that others may write, changed after the
// check): the program starts all the same, such a library counts as a missing one, and each is
// named with the reason on standard error.  Its own process, since a plug-in once loaded stays
// for the life of the process.
#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTest>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "DynamicSymbols.h"
#include "MainWindowFixture.h"
#include "TempFolder.h"
#include "app/Main.h"
#include "app/PluginBinding.h"
#include "app/Startup.h"
#include "runtime/PluginDigest.h"
#include "runtime/PluginHost.h"
#include "runtime/Runtime.h"

namespace {

namespace fs = std::filesystem;

using testfiles::ReadBytes;
using testfiles::WriteBytes;

constexpr size_t kPage = 4096;

// The file with `count` bytes from `from` on changed by `change`.
std::string Changed(std::string bytes, size_t from, size_t count, char (*change)(char)) {
  for (size_t k = from; k < from + count && k < bytes.size(); ++k) bytes[k] = change(bytes[k]);
  return bytes;
}
char Zero(char) { return 0; }

const std::string kPlugins[] = {"usbtree.so", "usbnotify.so"};

class DamagedPlugins : public AppFixture {
 protected:
  // The bytes that a plug-in of that name gets in place of its own; none to leave it out.
  using Damage =
      std::function<std::optional<std::string>(const std::string& name, std::string bytes)>;

  void SetUp() override {
    built_ = rt::PluginFolder();
    folder_ = fs::temp_directory_path() / ("tde-plugins-" + std::to_string(::getpid()));
    outside_ = fs::temp_directory_path() / ("tde-anyone-" + std::to_string(::getpid()));
  }
  void TearDown() override {
    rt::detail::SetBetweenCheckAndLoad(nullptr);
    rt::SetPluginFolder(built_);
    fs::remove_all(folder_);
    fs::remove_all(outside_);
  }

  // A plug-in folder holding both USB plug-ins as `damage` leaves them, each beside the digest
  // that the build recorded for it unless `withDigests` is false.
  void MakeFolder(const Damage& damage, bool withDigests) {
    fs::remove_all(folder_);
    fs::remove_all(outside_);
    fs::create_directories(folder_);
    fs::create_directories(outside_);
    fs::permissions(outside_, fs::perms::all);
    for (const std::string& name : kPlugins) {
      const std::string whole = ReadBytes(built_ / name);
      ASSERT_GT(whole.size(), 30000u) << name;
      if (std::optional<std::string> bytes = damage(name, whole))
        std::ofstream(folder_ / name, std::ios::binary) << *bytes;
      if (withDigests) fs::copy_file(built_ / (name + ".sha256"), folder_ / (name + ".sha256"));
    }
    rt::SetPluginFolder(folder_);
  }

  fs::path built_, folder_, outside_;
};

// The digest of what a plug-in file now holds, in place of the build's.
void DigestWhatIsThere(const fs::path& folder) {
  for (const std::string& name : kPlugins) {
    const std::string bytes = ReadBytes(folder / name);
    WriteBytes(
        folder / (name + ".sha256"),
        rt::Sha256Hex(std::as_bytes(std::span(bytes.data(), bytes.size()))) + "  " + name + "\n");
  }
}

TEST_F(DamagedPlugins, StartUpGoesOnAsWithoutThem) {
  auto asBuilt = [](const std::string&, std::string b) -> std::optional<std::string> { return b; };
  const std::string differs = "its bytes differ from the digest the build recorded";
  struct Row {
    const char* what;
    Damage damage;
    std::string refusal;  // said on standard error for each plug-in
    bool withDigests = true;
    std::function<void(const fs::path& folder, const fs::path& outside)> tamper = nullptr;
  } rows[] = {
      {"missing", [](const std::string&, std::string) { return std::nullopt; },
       std::string("cannot be opened: ") + std::strerror(ENOENT)},
      {"empty", [](const std::string&, std::string) { return std::string(); }, differs},
      {"only the file header", [](const std::string&, std::string b) { return b.substr(0, 64); },
       differs},
      {"cut after its first page",
       [](const std::string&, std::string b) { return b.substr(0, kPage); }, differs},
      {"cut at 30000 bytes", [](const std::string&, std::string b) { return b.substr(0, 30000); },
       differs},
      {"another machine",  // e_machine
       [](const std::string&, std::string b) {
         return Changed(b, 18, 1, [](char c) { return char(c ^ 0x7F); });
       },
       differs},
      {"32-bit",
       [](const std::string&, std::string b) {
         return Changed(b, EI_CLASS, 1, [](char) { return char(ELFCLASS32); });
       },
       differs},
      // Damage inside that keeps the size and every header the loader reads first.
      {"the pages after the first zeroed",
       [](const std::string&, std::string b) { return Changed(b, kPage, b.size(), Zero); },
       differs},
      {"the page of its dynamic section zeroed",
       [](const std::string&, std::string b) {
         return Changed(b, DynamicSectionOffset(b) / kPage * kPage, kPage, Zero);
       },
       differs},
      {"one byte of its dynamic section flipped",
       [](const std::string&, std::string b) {
         return Changed(b, DynamicSectionOffset(b) + 8, 1, [](char c) { return char(c ^ 0x01); });
       },
       differs},
      // Sound plug-ins of ours, but not the ones the build made under these names.
      {"the two plug-ins swapped",
       [&](const std::string& name, std::string) -> std::optional<std::string> {
         return ReadBytes(built_ / (name == "usbtree.so" ? "usbnotify.so" : "usbtree.so"));
       },
       differs},
      {"as built, but without their digests", asBuilt,
       std::string("its digest file cannot be opened: ") + std::strerror(ENOENT), false},
      // Not as installed.
      {"links out of the folder, into one anyone may write", asBuilt,
       "is a symbolic link, not a regular file", true,
       [](const fs::path& folder, const fs::path& outside) {
         for (const std::string& name : kPlugins) {
           fs::rename(folder / name, outside / name);
           fs::create_symlink(outside / name, folder / name);
         }
       }},
      {"the folder writable by anyone", asBuilt, "its folder is writable by anyone", true,
       [](const fs::path& folder, const fs::path&) { fs::permissions(folder, fs::perms::all); }},
      {"the plug-ins writable by anyone", asBuilt, "is writable by anyone", true,
       [](const fs::path& folder, const fs::path&) {
         for (const std::string& name : kPlugins)
           fs::permissions(folder / name, fs::perms::others_write, fs::perm_options::add);
       }},
      {"their digests writable by anyone", asBuilt, "its digest file is writable by anyone", true,
       [](const fs::path& folder, const fs::path&) {
         for (const std::string& name : kPlugins)
           fs::permissions(folder / (name + ".sha256"), fs::perms::others_write,
                           fs::perm_options::add);
       }},
      {"digests of 65 characters", asBuilt, "its digest file records no digest", true,
       [](const fs::path& folder, const fs::path&) {
         for (const std::string& name : kPlugins)
           WriteBytes(folder / (name + ".sha256"),
                      ReadBytes(folder / (name + ".sha256")).substr(0, 64) + "0");
       }},
      {"cut short, beside the digest of what is left",
       [](const std::string&, std::string b) { return b.substr(0, 30000); },
       "is not a loadable image: it is cut short", true,
       [](const fs::path& folder, const fs::path&) { DigestWhatIsThere(folder); }},
      {"written into after the check", asBuilt, "it changed after it was checked", true,
       [](const fs::path&, const fs::path&) {
         rt::detail::SetBetweenCheckAndLoad([](const std::string& path) {
           std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
           f.seekp(0x300);
           f << 'X';
         });
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    MakeFolder(row.damage, row.withDigests);
    if (row.tamper) row.tamper(folder_, outside_);
    dialogs.requests.clear();
    QTimer::singleShot(0, [] {
      Main& w = Main::Instance();
      EXPECT_FALSE(w.UsbNotification);
      const rt::PluginEntrypointsTable* table = PluginEntrypoints();
      ASSERT_TRUE(table);
      for (size_t k = 0; k < kPluginEntryCount; ++k)
        EXPECT_FALSE((*table)[k]) << kPluginSignatures[k];
      // The detection after the window's opening finds no tree, as without the plug-ins.
      EXPECT_TRUE(QTest::qWaitFor(
          [&] { return w.Lbl_COM().Text() == "Remote control not detected."; }, 30000));
      w.Btn_Exit().Push();
    });
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunProgram("signeditor"), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    rt::detail::SetBetweenCheckAndLoad(nullptr);
    EXPECT_TRUE(dialogs.requests.empty());
    for (const std::string& name : kPlugins) {
      const std::string line =
          "Plug-in " + (folder_ / name).string() + " not loaded: " + row.refusal + "\n";
      EXPECT_NE(said.find(line), std::string::npos) << said;
      EXPECT_EQ(said.find(line), said.rfind(line)) << "said more than once\n" << said;
      EXPECT_FALSE(IsMapped(folder_ / name));
      EXPECT_FALSE(IsMapped(outside_ / name));
    }
  }
}

}  // namespace
