// A file or folder of the file system, by path.  It need not exist.
#pragma once

#include <filesystem>

#include "runtime/Object.h"
#include "runtime/Strings.h"

namespace rt {

// A FolderItem holds only a path, and every query asks the file system afresh.
class FolderItem : public Object {
 public:
  explicit FolderItem(std::filesystem::path path) : path_(std::move(path)) {}
  std::string ClassName() const override { return "FolderItem"; }

  bool Exists() const {
    // The error_code overload keeps file system errors from throwing, so a path that cannot be
    // examined reads as not existing.
    std::error_code ec;
    return std::filesystem::exists(path_, ec);
  }
  bool Directory() const {
    // As with Exists, an error reads as false rather than throwing.
    std::error_code ec;
    return std::filesystem::is_directory(path_, ec);
  }
  String NativePath() const { return path_.string(); }
  String Name() const { return path_.filename().string(); }
  // The parent of "/a/b" is "/a".
  Ref<FolderItem> Parent() const { return New<FolderItem>(path_.parent_path()); }
  // std::filesystem's operator/ replaces the whole path when the name is absolute: Child("/x")
  // names "/x".
  Ref<FolderItem> Child(const String& name) const { return New<FolderItem>(path_ / name); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace rt
