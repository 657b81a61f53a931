// Start-up shared by the preview benchmarks: the offscreen platform unless the environment
// names another, the runtime, and the pictures that the build draws (or those of the folder
// that the environment's TDE_RESOURCE_DIR names); and how they set a row's popups.
#pragma once

#include <cstdlib>

#include "gui/PopupMenu.h"
#include "runtime/Runtime.h"

inline void StartPreviewBench(const char* argv0) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  rt::RuntimeInit(argv0);
  if (const char* res = std::getenv("TDE_RESOURCE_DIR"))
    rt::SetResourceFolder(res);
  else
    rt::SetResourceFolder(TDE_BUILD_RESOURCE_DIR);
}

// Selects the popup's row of that text; a text it has no row for leaves it as it is.
inline void SelectText(PopupMenu& popup, const String& text) {
  for (int i = 0; i < popup.ListCount(); ++i)
    if (popup.List(i) == text) popup.SetListIndex(i);
}
