#include "runtime/PluginFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <new>
#include <span>
#include <string_view>
#include <vector>

#include "runtime/PluginAccess.h"
#include "runtime/PluginDigest.h"
#include "runtime/PluginImage.h"

namespace rt {
namespace {

// Far above any plug-in of ours; a larger file is not one of them, and is never read.
constexpr off_t kLargestPluginFile = off_t(256) << 20;
// A digest, two blanks and a file name.
constexpr off_t kLargestDigestFile = 4096;

FileIdentity IdentityOf(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev),
          static_cast<uint64_t>(st.st_ino),
          static_cast<int64_t>(st.st_size),
          st.st_mtim.tv_sec,
          st.st_mtim.tv_nsec,
          st.st_ctim.tv_sec,
          st.st_ctim.tv_nsec};
}

// Reads exactly `size` bytes; false at an early end of the file or an error.
bool ReadExactly(int fd, std::span<std::byte> into) {
  size_t got = 0;
  while (got < into.size()) {
    const ssize_t n = ::read(fd, into.data() + got, into.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

std::string_view AsText(std::span<const std::byte> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Who besides root and the program's owner could change the open file or folder.
ForeignWriter ForeignWriterOf(int fd, const struct stat& st, uid_t programOwner) {
  FileAccess access{st.st_uid, st.st_gid, st.st_mode, false};
  if (st.st_mode & S_IWGRP) {
    // With an access list the group bits are its mask: a named user may hold the write right.
    const ssize_t list = ::fgetxattr(fd, "system.posix_acl_access", nullptr, 0);
    access.accessList = list > 0 || (list < 0 && errno != ENODATA && errno != ENOTSUP);
  }
  const bool alone =
      (st.st_mode & S_IWGRP) && !access.accessList && GroupIsUserAlone(st.st_gid, st.st_uid);
  return WhoElseCanChange(access, programOwner, alone);
}

std::string Failed(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// A file of the folder, opened for reading and checked to be a regular file that only root and
// the program's owner can change; an empty descriptor and the reason otherwise.
struct OpenedFile {
  tde::UniqueFd fd;
  struct stat st {};
  std::string refusal;
};
OpenedFile OpenInFolder(int folder, const std::string& name, uid_t programOwner) {
  OpenedFile f;
  // O_NOFOLLOW: a link is refused, not followed out of the folder; O_NONBLOCK: a pipe planted
  // under the name does not hold up start-up.
  f.fd = tde::UniqueFd(
      ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
  if (!f.fd) {
    f.refusal =
        errno == ELOOP ? "is a symbolic link, not a regular file" : Failed("cannot be opened");
    return f;
  }
  if (::fstat(f.fd.get(), &f.st) != 0) {
    f.refusal = Failed("cannot be examined");
  } else if (!S_ISREG(f.st.st_mode)) {
    f.refusal = "is not a regular file";
  } else {
    f.refusal = Describe(ForeignWriterOf(f.fd.get(), f.st, programOwner));
  }
  if (!f.refusal.empty()) f.fd = tde::UniqueFd();
  return f;
}

// The whole of an opened file of at most `limit` bytes; the reason when it is larger, cannot be
// read or changed while it was read.
std::string ReadWhole(const OpenedFile& f, off_t limit, std::vector<std::byte>& bytes) {
  if (f.st.st_size > limit)
    return "is larger than any plug-in (" + std::to_string(f.st.st_size) + " bytes)";
  try {
    bytes.resize(static_cast<size_t>(f.st.st_size));
  } catch (const std::bad_alloc&) {
    return "does not fit in memory";
  }
  struct stat after;
  if (!ReadExactly(f.fd.get(), bytes) || ::fstat(f.fd.get(), &after) != 0 ||
      IdentityOf(after) != IdentityOf(f.st))
    return "changed while it was read, or cannot be read";
  return {};
}

const char* Describe(PluginImageFault fault) {
  switch (fault) {
    case PluginImageFault::kNone:
      return "";
    case PluginImageFault::kTooShort:
      return "shorter than its file header";
    case PluginImageFault::kNotElf:
      return "no ELF file";
    case PluginImageFault::kOtherClass:
      return "of the other word size";
    case PluginImageFault::kOtherByteOrder:
      return "of the other byte order";
    case PluginImageFault::kOtherVersion:
      return "of an unknown ELF version";
    case PluginImageFault::kNotSharedObject:
      return "no shared object";
    case PluginImageFault::kOtherMachine:
      return "built for another processor";
    case PluginImageFault::kBadProgramHeaders:
      return "its program headers are damaged";
    case PluginImageFault::kNoLoadableSegment:
      return "it has nothing to map";
    case PluginImageFault::kSegmentPastEnd:
      return "it is cut short";
  }
  return "";
}

}  // namespace

std::optional<FileIdentity> IdentityOf(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return IdentityOf(st);
}

PluginFileCheck CheckPluginFile(const std::filesystem::path& folderPath, const std::string& name,
                                uid_t programOwner) {
  PluginFileCheck check;
  auto refuse = [&](std::string reason) {
    check.refusal = std::move(reason);
    return std::move(check);
  };
  const tde::UniqueFd folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat folderStatus;
  if (!folder || ::fstat(folder.get(), &folderStatus) != 0)
    return refuse(Failed("its folder cannot be opened"));
  if (const ForeignWriter writer = ForeignWriterOf(folder.get(), folderStatus, programOwner);
      writer != ForeignWriter::kNone)
    return refuse(std::string("its folder ") + Describe(writer));

  OpenedFile plugin = OpenInFolder(folder.get(), name, programOwner);
  if (!plugin.fd) return refuse(plugin.refusal);
  const OpenedFile digestFile = OpenInFolder(folder.get(), name + ".sha256", programOwner);
  if (!digestFile.fd) return refuse("its digest file " + digestFile.refusal);

  std::vector<std::byte> digest;
  if (std::string fault = ReadWhole(digestFile, kLargestDigestFile, digest); !fault.empty())
    return refuse("its digest file " + fault);
  const std::optional<std::string> recorded = RecordedDigest(AsText(digest));
  if (!recorded) return refuse("its digest file records no digest");
  std::vector<std::byte> bytes;
  if (std::string fault = ReadWhole(plugin, kLargestPluginFile, bytes); !fault.empty())
    return refuse(std::move(fault));
  if (Sha256Hex(bytes) != *recorded)
    return refuse("its bytes differ from the digest the build recorded");
  if (const PluginImageFault fault = CheckPluginImage(bytes); fault != PluginImageFault::kNone)
    return refuse(std::string("is not a loadable image: ") + Describe(fault));
  check.plugin.emplace(CheckedPlugin{std::move(plugin.fd), IdentityOf(plugin.st)});
  return check;
}

uid_t ProgramOwner() {
  struct stat st;
  return ::stat("/proc/self/exe", &st) == 0 ? st.st_uid : 0;
}

}  // namespace rt
