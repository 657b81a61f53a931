// Start-up with USB plug-ins that are missing or damaged: the program starts all the same, and
// a damaged library counts as a missing one.  Its own process, since a plug-in once loaded
// stays for the life of the process.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "AppFixture.h"
#include "app/Main.h"
#include "app/PluginBinding.h"
#include "runtime/Runtime.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file with one byte changed: a header field (e_machine at 18, the class at 4).
std::string WithByte(std::string bytes, size_t at, char value) {
  bytes.replace(at, 1, 1, value);
  return bytes;
}

class DamagedPlugins : public AppTest {
 protected:
  using Damage = std::function<std::optional<std::string>(std::string)>;

  void SetUp() override {
    AppTest::SetUp();
    built_ = rt::PluginFolder();
    folder_ = fs::temp_directory_path() / ("tde-plugins-" + std::to_string(::getpid()));
  }
  void TearDown() override {
    rt::SetPluginFolder(built_);
    fs::remove_all(folder_);
    AppTest::TearDown();
  }

  // A plug-in folder holding both USB plug-ins as `damage` leaves them; none when it gives none.
  void MakeFolder(const Damage& damage) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    for (const char* name : {"usbtree.so", "usbnotify.so"}) {
      const std::string whole = ReadFile(built_ / name);
      ASSERT_GT(whole.size(), 30000u) << name;
      if (std::optional<std::string> bytes = damage(whole))
        std::ofstream(folder_ / name, std::ios::binary) << *bytes;
    }
    rt::SetPluginFolder(folder_);
  }

  fs::path built_, folder_;
};

TEST_F(DamagedPlugins, StartUpGoesOnAsWithoutThem) {
  struct Row {
    const char* what;
    Damage damage;
  } rows[] = {
      {"missing", [](std::string) { return std::nullopt; }},
      {"empty", [](std::string) { return std::string(); }},
      {"only the file header", [](std::string b) { return b.substr(0, 64); }},
      {"cut after its first page", [](std::string b) { return b.substr(0, 4096); }},
      {"cut at 30000 bytes", [](std::string b) { return b.substr(0, 30000); }},
      {"another machine", [](std::string b) { return WithByte(b, 18, char(b.at(18) ^ 0x7F)); }},
      {"32-bit", [](std::string b) { return WithByte(b, 4, 1); }},  // ELFCLASS32
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    MakeFolder(row.damage);
    std::vector<String> dialogs;
    SetDialogHandler([&](const DialogRequest& r) {
      dialogs.push_back(r.text);
      return DialogAnswer{};
    });
    QTimer::singleShot(0, [] {
      Main& w = Main::Instance();
      EXPECT_FALSE(w.UsbNotification);
      const rt::PluginEntrypointsTable* table = PluginEntrypoints();
      ASSERT_TRUE(table);
      for (size_t k = 0; k < kPluginEntryCount; ++k)
        EXPECT_FALSE((*table)[k]) << kPluginSignatures[k];
      // The detection after the window's opening finds no tree, as without the plug-ins.
      EXPECT_TRUE(QTest::qWaitFor(
          [&] { return w.Lbl_COM().Text() == "Remote control not detected."; }, 5000));
      w.Btn_Exit().Push();
    });
    EXPECT_EQ(RunProgram("signeditor"), 0);
    EXPECT_TRUE(dialogs.empty());
  }
}

}  // namespace
