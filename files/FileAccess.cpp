#include "files/FileAccess.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <optional>
#include <string>

namespace files {
namespace {

constexpr const char* kAccessList = "system.posix_acl_access";

using Attributes = std::map<std::string, std::string>;

// The list call and the read call each tell the size they need; another process may change
// the attribute between the two, and then the size is asked again.
template <class Read>
std::optional<std::string> ReadSized(Read read) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ssize_t size = read(nullptr, 0);
    if (size < 0) return std::nullopt;
    std::string buffer(size_t(size), '\0');
    // An empty buffer makes the read another size question, whose answer may have grown.
    const ssize_t got = read(buffer.data(), buffer.size());
    if (got >= 0 && size_t(got) <= buffer.size()) {
      buffer.resize(size_t(got));
      return buffer;
    }
    if (got < 0 && errno != ERANGE) return std::nullopt;
  }
  return std::nullopt;
}

// Every extended attribute the process can see on the file, by name; nothing when one cannot
// be read.  A file system without them gives none.
std::optional<Attributes> ReadAttributes(int fd) {
  std::optional<std::string> names =
      ReadSized([fd](char* out, size_t size) { return ::flistxattr(fd, out, size); });
  if (!names) {
    if (errno == ENOTSUP) return Attributes{};
    return std::nullopt;
  }
  Attributes attributes;
  for (size_t at = 0; at < names->size();) {
    const std::string name = names->c_str() + at;
    at += name.size() + 1;
    if (name.empty()) continue;
    std::optional<std::string> value =
        ReadSized([&](char* out, size_t size) { return ::fgetxattr(fd, name.c_str(), out, size); });
    if (!value) {
      if (errno == ENODATA) continue;  // removed since it was listed
      return std::nullopt;
    }
    attributes.emplace(name, std::move(*value));
  }
  return attributes;
}

bool GiveAttributes(const Attributes& wanted, int to) {
  std::optional<Attributes> has = ReadAttributes(to);
  if (!has) return false;
  for (const auto& [name, value] : *has)
    if (!wanted.count(name) && ::fremovexattr(to, name.c_str()) != 0) return false;
  for (const auto& [name, value] : wanted) {
    auto there = has->find(name);
    if (there != has->end() && there->second == value) continue;
    if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) return false;
  }
  return true;
}

}  // namespace

bool HasAccessList(int fd) { return ::fgetxattr(fd, kAccessList, nullptr, 0) > 0; }

bool GiveAccessOf(int from, const struct stat& fromStat, int to) {
  std::optional<Attributes> attributes = ReadAttributes(from);
  if (!attributes) return false;
  struct stat st {};
  if (::fstat(to, &st) != 0) return false;
  if ((st.st_uid != fromStat.st_uid || st.st_gid != fromStat.st_gid) &&
      ::fchown(to, fromStat.st_uid, fromStat.st_gid) != 0)
    return false;
  // After the owner, whose change clears the set-id bits and a file capability, and after the
  // access list, whose entries set the mode's bits; a mode the system does not keep shows in
  // the check below.
  if (!GiveAttributes(*attributes, to) || ::fchmod(to, fromStat.st_mode & 07777) != 0 ||
      ::fstat(to, &st) != 0)
    return false;
  return st.st_uid == fromStat.st_uid && st.st_gid == fromStat.st_gid &&
         (st.st_mode & 07777) == (fromStat.st_mode & 07777) && ReadAttributes(to) == attributes;
}

}  // namespace files
