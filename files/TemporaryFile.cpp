#include "files/TemporaryFile.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "files/FolderListing.h"

namespace files {
namespace {

uint64_t RandomSuffix() {
  static std::mt19937_64 gen{std::random_device{}()};
  return gen();
}

size_t NameMax(int folder) {
  const long max = ::fpathconf(folder, _PC_NAME_MAX);
  return max > 0 ? size_t(max) : NAME_MAX;
}

}  // namespace

TemporaryFile::TemporaryFile(int folder, const std::string& target)
    : folder_(folder), target_(target), form_(TemporaryFormFor(target, NameMax(folder))) {}

TemporaryFile::~TemporaryFile() {
  if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
}

bool TemporaryFile::Create(Temporary kind, mode_t mode) {
  if (kind == Temporary::UnnamedWhereAllowed) {
    fd_.Reset(::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    // Only a file system without unnamed files is a reason to try a named one.
    if (fd_ || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return bool(fd_);
  }
  return TakeAFreshName([&](const char* name) {
    fd_.Reset(::openat(folder_, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    return bool(fd_);
  });
}

bool TemporaryFile::TakeThePlace() {
  if (name_.empty() && !Name()) return false;
  if (::renameat(folder_, name_.c_str(), folder_, target_.c_str()) != 0) return false;
  name_.clear();
  return true;
}

bool TemporaryFile::Name() {
  const std::string byProc = "/proc/self/fd/" + std::to_string(fd_.get());
  return TakeAFreshName([&](const char* name) {
    return ::linkat(AT_FDCWD, byProc.c_str(), folder_, name, AT_SYMLINK_FOLLOW) == 0 ||
           (errno != EEXIST && ::linkat(fd_.get(), "", folder_, name, AT_EMPTY_PATH) == 0);
  });
}

// Offers `make` fresh temporary names until it makes a file under one, which the temporary then
// goes by.  A name already taken (EEXIST) is a reason to try another, and a name too long for a
// file system that counts differently from the limit it reports is one to try the short form.
// False with errno set when no file was made.
template <class Make>
bool TemporaryFile::TakeAFreshName(Make make) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string name = TemporaryName(target_, form_, RandomSuffix());
    if (make(name.c_str())) {
      name_ = std::move(name);
      return true;
    }
    if (errno == ENAMETOOLONG && form_ == TemporaryForm::Readable) {
      form_ = TemporaryForm::Hashed;
      continue;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

void RemoveStaleTemporaries(int folder, const std::string& name) {
  FolderListing listing = ListFolder(folder);
  if (!listing) return;
  while (const dirent* entry = ::readdir(listing.get()))
    if (IsTemporaryOf(entry->d_name, name)) ::unlinkat(folder, entry->d_name, 0);
}

}  // namespace files
