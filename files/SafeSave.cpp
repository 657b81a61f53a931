#include "files/SafeSave.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "io/TextOutputStream.h"
#include "runtime/Exceptions.h"

namespace files {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Raise(const char* what, const fs::path& path, int err) {
  throw rt::IOException(String(what) + " " + path.string() + ": " + std::strerror(err), err);
}

String RandomSuffix() {
  static std::mt19937_64 gen{std::random_device{}()};
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(gen()));
  return buf;
}

// A new, empty temporary file beside the target, created exclusively.
rt::Ref<rt::TextOutputStream> CreateTemporary(const fs::path& target, fs::path& tempPath) {
  fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  for (int attempt = 0;; ++attempt) {
    tempPath = folder / ("." + target.filename().string() + ".saving-" + RandomSuffix());
    try {
      return rt::TextOutputStream::CreateNew(rt::New<rt::FolderItem>(tempPath));
    } catch (const rt::IOException& e) {
      if (e.ErrorNumber() != EEXIST || attempt >= 16) throw;
    }
  }
}

// Makes the rename itself durable; a folder that cannot be synced changes nothing saved.
void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void SaveLinesSafely(const rt::Ref<rt::FolderItem>& file, const std::vector<String>& lines) {
  fs::path target = file->Path();
  std::error_code ec;
  if (fs::is_symlink(target, ec)) {
    fs::path resolved = fs::weakly_canonical(target, ec);
    if (!ec) target = resolved;
  }
  const fs::file_status old = fs::status(target, ec);
  const bool replacing = fs::exists(old);
  if (replacing && fs::is_regular_file(old) &&
      ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    Raise("cannot write", target, errno);

  fs::path tempPath;
  rt::Ref<rt::TextOutputStream> out = CreateTemporary(target, tempPath);
  try {
    for (const String& line : lines) out->WriteLine(line);
    out->Sync();
    out->Close();
    // The replacement keeps the permissions the user gave the old file.
    if (replacing && fs::is_regular_file(old))
      fs::permissions(tempPath, old.permissions(), fs::perm_options::replace, ec);
    if (::rename(tempPath.c_str(), target.c_str()) != 0) Raise("cannot replace", target, errno);
  } catch (...) {
    out = nullptr;
    fs::remove(tempPath, ec);
    throw;
  }
  SyncFolder(target.parent_path());
}

}  // namespace files
