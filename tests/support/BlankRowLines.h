// The lines that the editor writes for rows left blank, for tests that write a message file or
// compare one with what the editor saved.
#pragma once

#include <string>

namespace testfiles {

// Rows `first` to 8 as a file holds them when nobody has touched them.
inline std::string BlankRowLines(int first) {
  std::string lines;
  for (int row = first; row <= 8; ++row) lines += std::to_string(row) + "|1 sec|3|1|Scroll||0\n";
  return lines;
}

}  // namespace testfiles
