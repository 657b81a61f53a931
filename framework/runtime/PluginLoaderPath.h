// The name under which the system's loader opens a checked plug-in.  The loader takes only a
// path, so the checked descriptor is named through the process's own entry in /proc, under the
// number /proc knows the process by: in a PID namespace that still sees an outer /proc (as
// `unshare --pid --fork` starts a program) getpid() is another process's number there.  The
// number rather than "self" keeps the name good for a debugger or a symboliser in another
// process.  The name is opened once to see that it reaches the checked file, so a /proc that
// does not show this process's own descriptors refuses the plug-in instead of loading another.
//
// The file's own descriptor rather than a sealed in-memory copy of the checked bytes: a copy
// is named through /proc all the same, is refused wherever memory files may not be executed
// (vm.memfd_noexec, security modules), and would show in the process's map in place of the
// installed plug-in.  The file's state is compared just before the load, and no one but root
// and the program's owner can write it (PluginFile.h).
#pragma once

#include <string>

namespace rt {

struct LoaderPath {
  std::string path;     // empty when the descriptor cannot be named
  std::string refusal;  // why not: "/proc/12/fd/7 opens another file", ...
};

// A path that opens the file that `fd` reads.
LoaderPath LoaderPathOf(int fd);

}  // namespace rt
