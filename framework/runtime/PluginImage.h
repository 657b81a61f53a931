// Whether the bytes of a plug-in file make a complete shared object for this machine, so that
// the dynamic loader can map it.  The loader trusts the file's own headers and maps whatever
// they name: a file cut short (a broken copy, a full disk) would then fault inside dlopen when
// the missing pages are touched, and a library of another machine would not load at all.
// Judged on the same bytes as the plug-in's digest (PluginFile.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace rt {

enum class PluginImageFault {
  kNone,               // a complete shared object for this machine
  kTooShort,           // shorter than the file header
  kNotElf,             // no ELF magic
  kOtherClass,         // 32-bit on a 64-bit build, or the other way round
  kOtherByteOrder,     // the other data encoding
  kOtherVersion,       // an ELF version this loader does not know
  kNotSharedObject,    // an executable, an object file, a core file
  kOtherMachine,       // built for another processor
  kBadProgramHeaders,  // none, of the wrong entry size, or past the end of the file
  kNoLoadableSegment,  // nothing to map
  kSegmentPastEnd,     // a loadable segment's bytes lie (partly) past the end of the file
};

// The first fault found in a whole file's bytes; kNone for a file the loader can map.
PluginImageFault CheckPluginImage(std::span<const std::byte> file);

}  // namespace rt
