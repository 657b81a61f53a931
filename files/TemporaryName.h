// The names of the temporary files a save writes beside the file it replaces.  A temporary is
// ".NAME.saving-" and 16 hex digits; where that would be longer than the folder takes, the
// name is stood for by 16 hex digits of its hash (".HASH.saving-" and 16 hex digits), so that
// a file whose own name is as long as the file system allows can be saved too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace files {

enum class TemporaryForm { Readable, Hashed };

// The form that fits a folder whose names may be nameMax bytes long.
TemporaryForm TemporaryFormFor(const std::string& name, size_t nameMax);

// The temporary's name for the file `name`, with the random suffix `suffix`.
std::string TemporaryName(const std::string& name, TemporaryForm form, uint64_t suffix);

// Whether the folder entry `entry` is a temporary of the file `name`, in either form.
bool IsTemporaryOf(const std::string& entry, const std::string& name);

}  // namespace files
