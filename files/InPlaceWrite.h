// Writing a file's new contents into the file itself, so that it keeps its inode and with it
// everything the user set on it.
#pragma once

#include <filesystem>
#include <string>

namespace files {

// Makes the open file `fd` hold exactly `bytes` and puts them on storage.  Room for the new
// size is made first: where that fails (a full disk, a quota, a file-size limit) the file keeps
// its old bytes and length, and rt::IOException is raised.
void WriteInPlace(int fd, const std::string& bytes, const std::filesystem::path& path);

}  // namespace files
