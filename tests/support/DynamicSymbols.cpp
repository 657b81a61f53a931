/*
 * Inspects shared objects for tests. It lists a library's defined dynamic symbols by running nm
 * through a pipe. It finds the PT_DYNAMIC segment in the program headers of raw 64-bit ELF bytes.
 * It also matches a file's device and inode against this process's memory map.
 */
#include "DynamicSymbols.h"

#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

std::vector<std::string> DefinedDynamicSymbols(const std::string& library) {
  std::vector<std::string> names;
  const std::string command = "nm -D --defined-only '" + library + "'";
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) {
    ADD_FAILURE() << "cannot run " << command;
    return names;
  }
  char line[512];
  while (std::fgets(line, sizeof line, p)) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    if (!s.empty()) names.push_back(s.substr(s.find_last_of(' ') + 1));
  }
  EXPECT_EQ(::pclose(p), 0) << command;
  return names;
}

size_t DynamicSectionOffset(const std::string& file) {
  Elf64_Ehdr header;
  std::memcpy(&header, file.data(), sizeof header);
  // Each program header is copied out with memcpy at e_phoff plus k header sizes, so the bytes
  // must hold the whole table.
  for (size_t k = 0; k < header.e_phnum; ++k) {
    Elf64_Phdr segment;
    std::memcpy(&segment, file.data() + header.e_phoff + k * sizeof segment, sizeof segment);
    if (segment.p_type == PT_DYNAMIC) return segment.p_offset;
  }
  return 0;
}

bool IsMapped(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  std::ifstream maps("/proc/self/maps");
  // address perms offset major:minor inode [path]
  for (std::string line; std::getline(maps, line);) {
    std::istringstream in(line);
    std::string address, perms, offset, device;
    unsigned long inode = 0;
    if (!(in >> address >> perms >> offset >> device >> inode) || inode != st.st_ino) continue;
    unsigned major = 0, minor = 0;
    // The maps device is hex major:minor, compared with major() and minor() of the stat device, so
    // a path loaded under another name still matches.
    if (std::sscanf(device.c_str(), "%x:%x", &major, &minor) == 2 && major == ::major(st.st_dev) &&
        minor == ::minor(st.st_dev))
      return true;
  }
  return false;
}
