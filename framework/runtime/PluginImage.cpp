#include "runtime/PluginImage.h"

#include <elf.h>
#include <link.h>

#include <cstring>

// The ELF header of the module this code is linked into, which the linker places at the start
// of its first loaded segment.  Plug-ins are built with the program, so a plug-in must match its
// class, byte order and machine.
extern "C" const ElfW(Ehdr) __ehdr_start;

namespace rt {
namespace {

using FileHeader = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);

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

}  // namespace

PluginImageFault CheckPluginImage(std::span<const std::byte> file) {
  const uint64_t size = file.size();
  if (size < sizeof(FileHeader)) return PluginImageFault::kTooShort;
  const auto header = Read<FileHeader>(file, 0);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return PluginImageFault::kNotElf;
  const FileHeader& own = __ehdr_start;
  if (header.e_ident[EI_CLASS] != own.e_ident[EI_CLASS]) return PluginImageFault::kOtherClass;
  if (header.e_ident[EI_DATA] != own.e_ident[EI_DATA]) return PluginImageFault::kOtherByteOrder;
  if (header.e_ident[EI_VERSION] != EV_CURRENT || header.e_version != EV_CURRENT)
    return PluginImageFault::kOtherVersion;
  if (header.e_type != ET_DYN) return PluginImageFault::kNotSharedObject;
  if (header.e_machine != own.e_machine) return PluginImageFault::kOtherMachine;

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

}  // namespace rt
