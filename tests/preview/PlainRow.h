// A message row of plain values for the playback rules, recording which of its controls the
// rules read, in order.
#pragma once

#include <string>
#include <vector>

#include "preview/Playback.h"

namespace preview::testing {

struct PlainRow : RowReader {
  String text;
  int state = 0;
  String effect = "Scroll";
  String speed = "Fast";
  String time = "1 sec";
  String font = "Small";
  std::vector<std::string> reads;

  static PlainRow Scroll(String t, String spd, String fnt = "Small") {
    PlainRow r;
    r.text = std::move(t);
    r.state = 1;
    r.speed = std::move(spd);
    r.font = std::move(fnt);
    return r;
  }
  static PlainRow Hold(String t, String tm, String fnt = "Small") {
    PlainRow r = Scroll(std::move(t), "Fast", std::move(fnt));
    r.effect = "Hold";
    r.time = std::move(tm);
    return r;
  }

  String Text() override { return Read("text", text); }
  int EnableState() override {
    reads.push_back("state");
    return state;
  }
  String Effect() override { return Read("effect", effect); }
  String ScrollSpeed() override { return Read("speed", speed); }
  String DisplayTime() override { return Read("time", time); }
  String FontSize() override { return Read("font", font); }

 private:
  String Read(const char* what, const String& v) {
    reads.push_back(what);
    return v;
  }
};

}  // namespace preview::testing
