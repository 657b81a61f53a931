#include "runtime/PluginImage.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace rt {
namespace {

// The file layout of the build's own machine: plug-ins are built with the program.
#if UINTPTR_MAX == UINT64_MAX
using FileHeader = Elf64_Ehdr;
using ProgramHeader = Elf64_Phdr;
constexpr unsigned char kClass = ELFCLASS64;
#else
using FileHeader = Elf32_Ehdr;
using ProgramHeader = Elf32_Phdr;
constexpr unsigned char kClass = ELFCLASS32;
#endif

constexpr unsigned char kByteOrder =
    std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;

#if defined(__x86_64__)
constexpr uint16_t kMachine = EM_X86_64;
#elif defined(__i386__)
constexpr uint16_t kMachine = EM_386;
#elif defined(__aarch64__)
constexpr uint16_t kMachine = EM_AARCH64;
#elif defined(__arm__)
constexpr uint16_t kMachine = EM_ARM;
#elif defined(__riscv)
constexpr uint16_t kMachine = EM_RISCV;
#elif defined(__powerpc64__)
constexpr uint16_t kMachine = EM_PPC64;
#elif defined(__powerpc__)
constexpr uint16_t kMachine = EM_PPC;
#elif defined(__s390x__)
constexpr uint16_t kMachine = EM_S390;
#elif defined(__loongarch__)
constexpr uint16_t kMachine = EM_LOONGARCH;
#else
#error "the plug-in check does not know this machine's ELF number"
#endif

// The headers are copied out, since a file's bytes need not be aligned for them.
template <class T>
T Read(std::span<const std::byte> file, uint64_t offset) {
  T value;
  std::memcpy(&value, file.data() + offset, sizeof value);
  return value;
}

// Whether [offset, offset + length) lies inside a file of `size` bytes, without overflow.
bool Inside(uint64_t offset, uint64_t length, uint64_t size) {
  return offset <= size && length <= size - offset;
}

// Far above any plug-in of ours; a larger file is not one of them.
constexpr off_t kLargestPluginFile = off_t(256) << 20;

// The whole of a regular file, read through one descriptor; nullopt when the path names
// something else (a folder, a pipe that would block) or cannot be read.
std::optional<std::vector<std::byte>> ReadWholeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::optional<std::vector<std::byte>> bytes;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kLargestPluginFile) {
    bytes.emplace(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < bytes->size()) {
      const ssize_t n = ::read(fd, bytes->data() + got, bytes->size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    bytes->resize(got);  // a file that shrank while it was read is judged as it now is
  }
  ::close(fd);
  return bytes;
}

}  // namespace

PluginImageFault CheckPluginImage(std::span<const std::byte> file) {
  const uint64_t size = file.size();
  if (size < sizeof(FileHeader)) return PluginImageFault::kTooShort;
  const auto header = Read<FileHeader>(file, 0);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return PluginImageFault::kNotElf;
  if (header.e_ident[EI_CLASS] != kClass) return PluginImageFault::kOtherClass;
  if (header.e_ident[EI_DATA] != kByteOrder) return PluginImageFault::kOtherByteOrder;
  if (header.e_ident[EI_VERSION] != EV_CURRENT || header.e_version != EV_CURRENT)
    return PluginImageFault::kOtherVersion;
  if (header.e_type != ET_DYN) return PluginImageFault::kNotSharedObject;
  if (header.e_machine != kMachine) return PluginImageFault::kOtherMachine;

  // PN_XNUM would put the count in a section header, which no shared library needs.
  if (header.e_phnum == 0 || header.e_phnum == PN_XNUM ||
      header.e_phentsize != sizeof(ProgramHeader) ||
      !Inside(header.e_phoff, uint64_t(header.e_phnum) * sizeof(ProgramHeader), size))
    return PluginImageFault::kBadProgramHeaders;

  bool loadable = false;
  for (uint16_t k = 0; k < header.e_phnum; ++k) {
    const auto segment =
        Read<ProgramHeader>(file, header.e_phoff + uint64_t(k) * sizeof(ProgramHeader));
    if (segment.p_type != PT_LOAD) continue;
    loadable = true;
    if (!Inside(segment.p_offset, segment.p_filesz, size)) return PluginImageFault::kSegmentPastEnd;
  }
  return loadable ? PluginImageFault::kNone : PluginImageFault::kNoLoadableSegment;
}

bool IsLoadablePluginFile(const std::string& path) {
  auto image = ReadWholeFile(path);
  return image && CheckPluginImage(*image) == PluginImageFault::kNone;
}

}  // namespace rt
