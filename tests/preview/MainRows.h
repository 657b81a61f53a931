// The main window's message rows set through its controls, and the preview window found the
// way the framework finds it.  Shared by the preview's tests and its screenshot driver.
#pragma once

#include <stdexcept>

#include "app/Main.h"
#include "preview/Preview.h"

namespace preview::testing {

struct RowSetup {
  String text;
  String effect = "Scroll";
  String timing = "Fast";  // the speed of a Scroll row, the time of a Hold row
  String font = "Small";
  bool enabled = true;
};

// The index of the popup's row of that text; -1 when it has none.
inline int RowOf(PopupMenu& popup, const String& text) {
  for (int i = 0; i < popup.ListCount(); ++i)
    if (popup.List(i) == text) return i;
  return -1;
}

inline void Select(PopupMenu& popup, const String& text) {
  const int i = RowOf(popup, text);
  if (i < 0) throw std::runtime_error("the popup has no row " + text);
  popup.SetListIndex(i);
}

// Selects the row of that text, adding it first when the popup has none, as a text the rules
// do not know; "" leaves no row selected.
inline void SelectAny(PopupMenu& popup, const String& text) {
  if (text.empty()) return popup.SetListIndex(-1);
  if (RowOf(popup, text) < 0) popup.AddRow(text);
  popup.SetListIndex(RowOf(popup, text));
}

// Popups first: changing the effect or font may cut the text the row already holds.
inline void SetRow(int row, const RowSetup& s) {
  Main& m = Main::Instance();
  Select(m.ComboBox_DispEff(row), s.effect);
  Select(m.ComboBox_FontSize(row), s.font);
  Select(s.effect == "Hold" ? m.ComboBox_DispTime(row) : m.ComboBox_ScrollSpd(row), s.timing);
  m.Txt_Msg(row).SetText(s.text);
  m.Chk_Msg(row).SetState(s.enabled ? 1 : 0);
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
