// The dynamic symbols that a shared library defines, for tests of what a plug-in exports, and
// where its dynamic section lies, for tests that damage a library there.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The names `nm -D --defined-only` lists for the library, in its order; a failure to run nm is
// a test failure.
std::vector<std::string> DefinedDynamicSymbols(const std::string& library);

// The file offset of the dynamic section of a 64-bit shared object's bytes; 0 when it has none.
size_t DynamicSectionOffset(const std::string& file);

// Whether the process maps the file at that path (by its device and inode, whatever name the
// loader was handed): a library that was refused is never mapped.  False for a missing file.
bool IsMapped(const std::string& path);
