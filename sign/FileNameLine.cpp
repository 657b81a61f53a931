#include "FileNameLine.h"

namespace sign {

std::optional<String> FileNameLineAfterEdit(std::string_view line) {
  // "File Opened: " is 13 characters; anything past the 14th means a path is shown.
  if (Len(line) > 14) return String(kFileNameLineEmpty);
  return std::nullopt;
}

}  // namespace sign
