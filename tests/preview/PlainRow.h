// Message rows as plain values for the playback rules: a ticked row that scrolls or holds.
#pragma once

#include "preview/Playback.h"

namespace preview::testing {

inline sign::MessageRow ScrollRow(String text, String speed, String font = "Small") {
  sign::MessageRow r;
  r.text = std::move(text);
  r.state = 1;
  r.effect = "Scroll";
  r.speedText = std::move(speed);
  r.font = std::move(font);
  return r;
}

inline sign::MessageRow HoldRow(String text, String time, String font = "Small") {
  sign::MessageRow r = ScrollRow(std::move(text), "Fast", std::move(font));
  r.effect = "Hold";
  r.timeText = std::move(time);
  return r;
}

}  // namespace preview::testing
