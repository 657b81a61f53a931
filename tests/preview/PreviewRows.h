// The main window's rows as the preview tests write them, and the preview window found the
// way the framework finds it.  Shared by the preview's tests and its screenshot driver.
#pragma once

#include "MainWindowRows.h"
#include "preview/Preview.h"

namespace preview::testing {

// A row that scrolls at that speed, ticked unless told otherwise.
inline RowSetup Scrolls(String text, String speed = "Fast", String font = "Small",
                        bool enabled = true) {
  return {.text = std::move(text),
          .effect = "Scroll",
          .speed = std::move(speed),
          .font = std::move(font),
          .state = enabled ? 1 : 0};
}

// A row that holds for that time, ticked unless told otherwise.
inline RowSetup Holds(String text, String time, String font = "Small", bool enabled = true) {
  return {.text = std::move(text),
          .effect = "Hold",
          .time = std::move(time),
          .font = std::move(font),
          .state = enabled ? 1 : 0};
}

inline Preview* OpenPreviewWindow() {
  return dynamic_cast<Preview*>(Window::_GetImplicitWindow("Preview.Preview"));
}

inline int PreviewWindowCount() {
  int n = 0;
  for (Window* w : Window::OpenWindows()) n += w->ClassName() == "Preview.Preview";
  return n;
}

// The visible canvas number, 0 when none is, -1 when several are.
inline int VisibleCanvas(Preview& p) {
  int shown = 0;
  for (int n = 1; n <= kMessageCount; ++n)
    if (p.MessageCanvas(n).Visible()) shown = shown == 0 ? n : -1;
  return shown;
}

}  // namespace preview::testing
