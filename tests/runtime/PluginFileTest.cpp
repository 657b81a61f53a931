// The identity of a checked plug-in file, by which the host confirms that the path it hands to
// the loader still names the file it checked, unchanged.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "runtime/PluginFile.h"

namespace {

namespace fs = std::filesystem;

// Every identity is taken after the file's times were set into the past, so that a change made
// within the same tick of the file system's clock still shows.
std::optional<rt::FileIdentity> IdentityInThePast(const fs::path& path) {
  const timespec past[2] = {{1'600'000'000, 0}, {1'600'000'000, 0}};
  if (::utimensat(AT_FDCWD, path.c_str(), past, 0) != 0) return std::nullopt;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return rt::FileIdentity{st.st_dev,         st.st_ino,          st.st_size,
                          st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_ctim.tv_sec,
                          st.st_ctim.tv_nsec};
}

TEST(PluginFile, APathStillNamesTheFileOnlyWhileItIsUnchanged) {
  const fs::path folder =
      fs::temp_directory_path() / ("tde-plugin-file-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path file = folder / "usbtree.so";
  const struct {
    const char* what;
    std::function<void()> change;
    bool same;
  } rows[] = {
      {"untouched", [] {}, true},
      {"read", [&] { std::ifstream(file).get(); }, true},
      {"written in place, same size",
       [&] { std::fstream(file, std::ios::in | std::ios::out) << 'X'; }, false},
      {"grown", [&] { std::ofstream(file, std::ios::app) << 'X'; }, false},
      {"replaced by another file",
       [&] {
         std::ofstream(folder / "new", std::ios::binary) << "0123456789";
         fs::rename(folder / "new", file);
       },
       false},
      {"removed", [&] { fs::remove(file); }, false},
  };
  for (const auto& row : rows) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "0123456789";
    const std::optional<rt::FileIdentity> identity = IdentityInThePast(file);
    ASSERT_TRUE(identity) << row.what;
    EXPECT_TRUE(rt::StillNames(file, *identity)) << row.what;
    row.change();
    EXPECT_EQ(rt::StillNames(file, *identity), row.same) << row.what;
  }
  fs::remove_all(folder);
}

}  // namespace
