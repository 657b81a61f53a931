// An open file descriptor that is closed when its owner goes: the one owner of descriptors for
// the platform layer, the framework, the plug-ins and the program alike.
#pragma once

#include <unistd.h>

#include <cerrno>

#include "tde/UniqueHandle.h"

namespace tde {

namespace detail {
inline void CloseFd(int fd) { ::close(fd); }
}  // namespace detail

class UniqueFd : public UniqueHandle<int, &detail::CloseFd, -1> {
 public:
  using UniqueHandle::UniqueHandle;

  // Closes now, for a caller that must hear of a failed close (a write the file system reports
  // only then).  0, or the error; the descriptor is gone either way (EINTR included, as on
  // Linux).
  int Close() {
    if (!*this) return 0;
    const int result = ::close(Detach());
    return result == 0 || errno == EINTR ? 0 : errno;
  }
};

}  // namespace tde
