// Which of a row's two timing popups its effect leaves usable: the time popup for Hold, the
// speed popup for Scroll.  A disabled popup keeps its row, and the frame still carries it.
#pragma once

#include <optional>
#include <string_view>

namespace sign {

struct TimingPopups {
  bool time = false;   // ComboBox_DispTime enabled
  bool speed = false;  // ComboBox_ScrollSpd enabled
};

// The effect popup's text compared as every text of the program is, ignoring the case of
// ASCII letters.  Any other text (no effect selected) gives nothing: both popups stay as they
// are.
std::optional<TimingPopups> TimingPopupsFor(std::string_view effect);

}  // namespace sign
