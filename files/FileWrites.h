// What every kind of save does with an open file: write bytes at their place and put them on
// storage; each failure is raised as rt::IOException naming the file and the system's error.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string_view>

namespace files {

// Writes all of `bytes` at `offset`, whatever the writes take at a time.
void WriteAllAt(int fd, std::string_view bytes, off_t offset, const std::filesystem::path& path);

// Returns once the file's data is on storage.
void SyncToStorage(int fd, const std::filesystem::path& path);

}  // namespace files
