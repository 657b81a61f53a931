// The file-name line above the message rows: an edit of any row takes down the path of the
// message file it shows.
#pragma once

#include <optional>
#include <string_view>

#include "runtime/Strings.h"

namespace sign {

inline constexpr const char* kFileNameLineEmpty = "File Opened: ";

// The line's new text after a row was edited, or nothing when it shows no path and is left
// as it is.
std::optional<String> FileNameLineAfterEdit(std::string_view line);

}  // namespace sign
