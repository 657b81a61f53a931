// Start-up with USB plug-ins that are missing, damaged or not the ones the build made: the
// program starts all the same, and such a library counts as a missing one.  Its own process,
// since a plug-in once loaded stays for the life of the process.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "DynamicSymbols.h"
#include "MainWindowFixture.h"
#include "TempFolder.h"
#include "app/Main.h"
#include "app/PluginBinding.h"
#include "app/Startup.h"
#include "runtime/Runtime.h"

namespace {

namespace fs = std::filesystem;

using testfiles::ReadBytes;

constexpr size_t kPage = 4096;

// The file with `count` bytes from `from` on changed by `change`.
std::string Changed(std::string bytes, size_t from, size_t count, char (*change)(char)) {
  for (size_t k = from; k < from + count && k < bytes.size(); ++k) bytes[k] = change(bytes[k]);
  return bytes;
}
char Zero(char) { return 0; }

class DamagedPlugins : public AppFixture {
 protected:
  // The bytes that a plug-in of that name gets in place of its own; none to leave it out.
  using Damage =
      std::function<std::optional<std::string>(const std::string& name, std::string bytes)>;

  void SetUp() override {
    built_ = rt::PluginFolder();
    folder_ = fs::temp_directory_path() / ("tde-plugins-" + std::to_string(::getpid()));
  }
  void TearDown() override {
    rt::SetPluginFolder(built_);
    fs::remove_all(folder_);
  }

  // A plug-in folder holding both USB plug-ins as `damage` leaves them, each beside the digest
  // that the build recorded for it unless `withDigests` is false.
  void MakeFolder(const Damage& damage, bool withDigests) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    for (const std::string name : {"usbtree.so", "usbnotify.so"}) {
      const std::string whole = ReadBytes(built_ / name);
      ASSERT_GT(whole.size(), 30000u) << name;
      if (std::optional<std::string> bytes = damage(name, whole))
        std::ofstream(folder_ / name, std::ios::binary) << *bytes;
      if (withDigests) fs::copy_file(built_ / (name + ".sha256"), folder_ / (name + ".sha256"));
    }
    rt::SetPluginFolder(folder_);
  }

  bool Loaded(const std::string& name) const {
    return ::dlopen((folder_ / name).c_str(), RTLD_NOW | RTLD_NOLOAD) != nullptr;
  }

  fs::path built_, folder_;
};

TEST_F(DamagedPlugins, StartUpGoesOnAsWithoutThem) {
  struct Row {
    const char* what;
    Damage damage;
    bool withDigests = true;
  } rows[] = {
      {"missing", [](const std::string&, std::string) { return std::nullopt; }},
      {"empty", [](const std::string&, std::string) { return std::string(); }},
      {"only the file header", [](const std::string&, std::string b) { return b.substr(0, 64); }},
      {"cut after its first page",
       [](const std::string&, std::string b) { return b.substr(0, kPage); }},
      {"cut at 30000 bytes", [](const std::string&, std::string b) { return b.substr(0, 30000); }},
      {"another machine",  // e_machine
       [](const std::string&, std::string b) {
         return Changed(b, 18, 1, [](char c) { return char(c ^ 0x7F); });
       }},
      {"32-bit",
       [](const std::string&, std::string b) {
         return Changed(b, EI_CLASS, 1, [](char) { return char(ELFCLASS32); });
       }},
      // Damage inside that keeps the size and every header the loader reads first.
      {"the pages after the first zeroed",
       [](const std::string&, std::string b) { return Changed(b, kPage, b.size(), Zero); }},
      {"the page of its dynamic section zeroed",
       [](const std::string&, std::string b) {
         return Changed(b, DynamicSectionOffset(b) / kPage * kPage, kPage, Zero);
       }},
      {"one byte of its dynamic section flipped",
       [](const std::string&, std::string b) {
         return Changed(b, DynamicSectionOffset(b) + 8, 1, [](char c) { return char(c ^ 0x01); });
       }},
      // Sound plug-ins of ours, but not the ones the build made under these names.
      {"the two plug-ins swapped",
       [&](const std::string& name, std::string) -> std::optional<std::string> {
         return ReadBytes(built_ / (name == "usbtree.so" ? "usbnotify.so" : "usbtree.so"));
       }},
      {"as built, but without their digests", [](const std::string&, std::string b) { return b; },
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    MakeFolder(row.damage, row.withDigests);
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
    EXPECT_EQ(RunProgram("signeditor"), 0);
    EXPECT_TRUE(dialogs.requests.empty());
    EXPECT_FALSE(Loaded("usbtree.so"));
    EXPECT_FALSE(Loaded("usbnotify.so"));
  }
}

}  // namespace
