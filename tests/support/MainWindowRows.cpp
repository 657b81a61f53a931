/*
 * Drives the row controls: PopupChoice selects a popup row by index or text, and SetRow applies a
 * RowSetup through the popups, text field and box. ReadRow reads the same six fields back, and
 * SetupOf turns that tuple into a RowSetup to apply again.
 */
#include "MainWindowRows.h"

#include <stdexcept>

PopupChoice PopupChoice::Foreign(String text) {
  PopupChoice c(std::move(text));
  c.foreign_ = true;
  return c;
}

int RowOf(PopupMenu& popup, const String& text) {
  for (int i = 0; i < popup.ListCount(); ++i)
    if (popup.List(i) == text) return i;
  return -1;
}

void PopupChoice::ApplyTo(PopupMenu& popup) const {
  // An index is set as given, with no range check here; an empty choice holds neither alternative
  // and changes nothing.
  if (const int* index = std::get_if<int>(&choice_)) return popup.SetListIndex(*index);
  const String* text = std::get_if<String>(&choice_);
  if (!text) return;
  if (foreign_ && text->empty()) return popup.SetListIndex(-1);
  // A foreign text is added only when missing, so applying it twice adds a single row.
  if (foreign_ && RowOf(popup, *text) < 0) popup.AddRow(*text);
  const int i = RowOf(popup, *text);
  if (i < 0) throw std::runtime_error("the popup has no row " + *text);
  popup.SetListIndex(i);
}

void SetRow(Main& main, int row, const RowSetup& s) {
  if (s.text) main.Txt_Msg(row).SetText("");
  s.effect.ApplyTo(main.ComboBox_DispEff(row));
  s.time.ApplyTo(main.ComboBox_DispTime(row));
  s.speed.ApplyTo(main.ComboBox_ScrollSpd(row));
  s.font.ApplyTo(main.ComboBox_FontSize(row));
  if (s.text) main.Txt_Msg(row).SetText(*s.text);
  if (s.state) main.Chk_Msg(row).SetState(*s.state);
}

RowSetup SetupOf(const RowState& s) {
  const auto& [text, effect, time, speed, font, state] = s;
  return {text, effect, time, speed, font, state};
}

RowState ReadRow(Main& main, int row) {
  return {main.Txt_Msg(row).Text(),
          main.ComboBox_DispEff(row).ListIndex(),
          main.ComboBox_DispTime(row).ListIndex(),
          main.ComboBox_ScrollSpd(row).ListIndex(),
          main.ComboBox_FontSize(row).ListIndex(),
          main.Chk_Msg(row).State()};
}
