// The check that a plug-in file is a complete shared object for this machine, over a real test
// plug-in cut short at several places and with single header fields changed.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/PluginImage.h"

namespace {

using rt::PluginImageFault;
using Bytes = std::vector<std::byte>;
using Header = Elf64_Ehdr;
using Segment = Elf64_Phdr;

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector, which the
// size assertion in the test then rejects.
Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Bytes bytes(chars.size());
  std::memcpy(bytes.data(), chars.data(), chars.size());
  return bytes;
}

// Read once on first use and shared; each row takes its own copy, so a row's damage never reaches
// this one.
const Bytes& Plugin() {
  static const Bytes bytes = ReadFile(TDE_TEST_PLUGIN_DIR "/testwidget.so");
  return bytes;
}

// Copies the first sizeof(Header) bytes rather than casting, so the vector's alignment does not
// matter; the caller must make sure at least that many bytes exist.
Header HeaderOf(const Bytes& b) {
  Header h;
  std::memcpy(&h, b.data(), sizeof h);
  return h;
}

// Works on a copy of the header and writes the whole copy back, so the fields the edit leaves
// alone keep their bytes.
void EditHeader(Bytes& b, const std::function<void(Header&)>& edit) {
  Header h = HeaderOf(b);
  edit(h);
  std::memcpy(b.data(), &h, sizeof h);
}

// Changes every program header of type `type`.
void EditSegments(Bytes& b, uint32_t type, const std::function<void(Segment&)>& edit) {
  // Program header k is taken to sit at e_phoff + k * sizeof(Segment); e_phentsize is not
  // consulted, so this assumes 64-bit entries.
  const Header h = HeaderOf(b);
  for (size_t k = 0; k < h.e_phnum; ++k) {
    std::byte* at = b.data() + h.e_phoff + k * sizeof(Segment);
    Segment s;
    std::memcpy(&s, at, sizeof s);
    if (s.p_type != type) continue;
    edit(s);
    std::memcpy(at, &s, sizeof s);
  }
}

// Where the last byte that a loadable segment takes from the file ends.
size_t LoadedEnd(Bytes b) {
  // The buffer arrives by value because EditSegments needs a mutable one; this edit only reads.
  // Loadable segments at offset 0x1000 with 0x200 bytes and at 0x3000 with 0x150 bytes give
  // 0x3150.
  size_t end = 0;
  EditSegments(b, PT_LOAD,
               [&](Segment& s) { end = std::max<size_t>(end, s.p_offset + s.p_filesz); });
  return end;
}

TEST(PluginImage, OnlyACompleteSharedObjectForThisMachinePasses) {
  // More than a page, so that the "cut after its first page" row really removes bytes.
  ASSERT_GT(Plugin().size(), 4096u);
  static_assert(sizeof(void*) == 8, "the rows below edit a 64-bit file");
  // Any machine that differs from the built one: an AArch64 build gets x86-64, any other build
  // gets AArch64.
  const uint16_t otherMachine = HeaderOf(Plugin()).e_machine == EM_AARCH64 ? EM_X86_64 : EM_AARCH64;
  const size_t loadedEnd = LoadedEnd(Plugin());
  // Keeps the rows that cut at or near loadedEnd within the file.
  ASSERT_LE(loadedEnd, Plugin().size());

  // One case: its label for failure output, how it damages a fresh copy of the plug-in, and the
  // fault the check must report.
  struct Row {
    const char* what;
    std::function<void(Bytes&)> damage;
    PluginImageFault fault;
  } rows[] = {
      {"the file as built", [](Bytes&) {}, PluginImageFault::kNone},
      {"empty", [](Bytes& b) { b.clear(); }, PluginImageFault::kTooShort},
      {"cut inside the header", [](Bytes& b) { b.resize(sizeof(Header) - 1); },
       PluginImageFault::kTooShort},
      {"only the header", [](Bytes& b) { b.resize(sizeof(Header)); },
       PluginImageFault::kBadProgramHeaders},
      {"cut inside the program headers",
       [](Bytes& b) { b.resize(HeaderOf(b).e_phoff + sizeof(Segment) + 1); },
       PluginImageFault::kBadProgramHeaders},
      {"cut after its first page", [](Bytes& b) { b.resize(4096); },
       PluginImageFault::kSegmentPastEnd},
      {"cut halfway through its segments", [&](Bytes& b) { b.resize(loadedEnd / 2); },
       PluginImageFault::kSegmentPastEnd},
      {"one byte short of its segments", [&](Bytes& b) { b.resize(loadedEnd - 1); },
       PluginImageFault::kSegmentPastEnd},
      // The section headers at the end are not mapped: the loader never needs them.
      {"cut right after its segments", [&](Bytes& b) { b.resize(loadedEnd); },
       PluginImageFault::kNone},
      {"not ELF", [](Bytes& b) { b[1] = std::byte{'X'}; }, PluginImageFault::kNotElf},
      {"32-bit", [](Bytes& b) { b[EI_CLASS] = std::byte{ELFCLASS32}; },
       PluginImageFault::kOtherClass},
      {"big-endian", [](Bytes& b) { b[EI_DATA] = std::byte{ELFDATA2MSB}; },
       PluginImageFault::kOtherByteOrder},
      {"another ELF version", [](Bytes& b) { EditHeader(b, [](Header& h) { h.e_version = 2; }); },
       PluginImageFault::kOtherVersion},
      {"an executable", [](Bytes& b) { EditHeader(b, [](Header& h) { h.e_type = ET_EXEC; }); },
       PluginImageFault::kNotSharedObject},
      {"an object file", [](Bytes& b) { EditHeader(b, [](Header& h) { h.e_type = ET_REL; }); },
       PluginImageFault::kNotSharedObject},
      {"another machine",
       [&](Bytes& b) { EditHeader(b, [&](Header& h) { h.e_machine = otherMachine; }); },
       PluginImageFault::kOtherMachine},
      {"no program headers", [](Bytes& b) { EditHeader(b, [](Header& h) { h.e_phnum = 0; }); },
       PluginImageFault::kBadProgramHeaders},
      {"program headers of another size",
       [](Bytes& b) { EditHeader(b, [](Header& h) { h.e_phentsize = sizeof(Elf32_Phdr); }); },
       PluginImageFault::kBadProgramHeaders},
      {"program headers where the offset wraps around",
       [](Bytes& b) { EditHeader(b, [](Header& h) { h.e_phoff = ~Elf64_Off(0) - 8; }); },
       PluginImageFault::kBadProgramHeaders},
      {"a segment whose end wraps around",
       [](Bytes& b) {
         // Every loadable segment now starts 9 bytes below 2^64; with a p_filesz of 16, offset
         // plus size wraps to 7, which would look inside the file if the sum were not checked for
         // wrap-around.
         EditSegments(b, PT_LOAD, [](Segment& s) { s.p_offset = ~Elf64_Off(0) - 8; });
       },
       PluginImageFault::kSegmentPastEnd},
      {"nothing to load",
       [](Bytes& b) { EditSegments(b, PT_LOAD, [](Segment& s) { s.p_type = PT_NULL; }); },
       PluginImageFault::kNoLoadableSegment},
  };
  // Rows are independent: each one starts from an untouched copy, and the label names the failing
  // row.
  for (const Row& row : rows) {
    Bytes file = Plugin();
    row.damage(file);
    EXPECT_EQ(rt::CheckPluginImage(file), row.fault) << row.what;
  }
}

}  // namespace
