// Start-up shared by the preview benchmarks: the offscreen platform unless the environment
// names another, the runtime, and the pictures that the build draws (or those of the folder
// that TDE_RESOURCE_DIR names, for a benchmark run from elsewhere).
#pragma once

#include <cstdlib>

#include "runtime/Runtime.h"

inline void StartPreviewBench(const char* argv0) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  rt::RuntimeInit(argv0);
  if (const char* res = std::getenv("TDE_RESOURCE_DIR"))
    rt::SetResourceFolder(res);
  else
    rt::SetResourceFolder(rt::ExecutableFolder() /
                          "../stage/share/tarrowick-display-editor/resources");
}
