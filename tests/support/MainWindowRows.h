// The main window's message rows set and read through their controls, as a user sets them.
// No test framework here, so that programs beside the tests (the screenshot driver) use it too.
#pragma once

#include <optional>
#include <tuple>
#include <variant>

#include "app/Main.h"

// Row indexes of the effect and font popups.
inline constexpr int kHold = 0, kScroll = 1, kSmall = 0, kBig = 1;

// One popup's row, by index or by its text; an empty choice leaves the popup as it is.
class PopupChoice {
 public:
  PopupChoice() = default;
  PopupChoice(int index) : choice_(index) {}
  PopupChoice(const char* text) : choice_(String(text)) {}
  PopupChoice(String text) : choice_(std::move(text)) {}

  // A text the popup need not hold: added as a row first, as a text the rules do not know;
  // "" selects no row.
  static PopupChoice Foreign(String text);

  // Throws when a known text names no row of the popup.
  void ApplyTo(PopupMenu& popup) const;

 private:
  std::variant<std::monostate, int, String> choice_;
  bool foreign_ = false;
};

// What to set in a row; whatever is left out stays as it is.
struct RowSetup {
  std::optional<String> text{};
  PopupChoice effect{}, time{}, speed{}, font{};
  std::optional<int> state{};  // the Enabled box
};

// One row as the window shows it: text, effect, time, speed and font rows, check state.
using RowState = std::tuple<String, int, int, int, int, int>;

// The index of the popup's row of that text; -1 when it has none.
int RowOf(PopupMenu& popup, const String& text);

// Popups first, through their handlers, on an emptied text: changing the effect or font may
// cut the text the row holds.  Then the text, then the box.
void SetRow(Main& main, int row, const RowSetup& setup);
RowState ReadRow(Main& main, int row);
// Every field of a row as read, to set again.
RowSetup SetupOf(const RowState& state);
