/*
 * Maps the effect popup's text to the timing popup that it enables: Hold enables time, Scroll
 * enables speed.
 */
#include "TimingPopups.h"

#include "runtime/Strings.h"

namespace sign {

std::optional<TimingPopups> TimingPopupsFor(std::string_view effect) {
  if (StrEqual(effect, "Scroll")) return TimingPopups{.time = false, .speed = true};
  if (StrEqual(effect, "Hold")) return TimingPopups{.time = true, .speed = false};
  return std::nullopt;
}

}  // namespace sign
