// The dynamic symbols that a shared library defines, for tests of what a plug-in exports.
#pragma once

#include <string>
#include <vector>

// The names `nm -D --defined-only` lists for the library, in its order; a failure to run nm is
// a test failure.
std::vector<std::string> DefinedDynamicSymbols(const std::string& library);
