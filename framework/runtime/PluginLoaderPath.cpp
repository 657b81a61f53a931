#include "runtime/PluginLoaderPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "tde/UniqueFd.h"

namespace rt {

LoaderPath LoaderPathOf(int fd) {
  // /proc/self leads to the process as the PID namespace of /proc numbers it, and to nothing
  // when that namespace does not see the process.
  char number[32];
  const ssize_t length = ::readlink("/proc/self", number, sizeof number);
  if (length < 0) return {{}, std::string("/proc/self: ") + std::strerror(errno)};
  const std::string pid(number, static_cast<size_t>(length));
  if (pid.empty() || pid.size() == sizeof number ||
      !std::all_of(pid.begin(), pid.end(), [](unsigned char c) { return std::isdigit(c); }))
    return {{}, "/proc/self names no process"};
  const std::string path = "/proc/" + pid + "/fd/" + std::to_string(fd);

  const tde::UniqueFd named(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat reached, held;
  if (!named || ::fstat(named.get(), &reached) != 0 || ::fstat(fd, &held) != 0)
    return {{}, path + ": " + std::strerror(errno)};
  if (reached.st_dev != held.st_dev || reached.st_ino != held.st_ino)
    return {{}, path + " opens another file"};
  return {path, {}};
}

}  // namespace rt
