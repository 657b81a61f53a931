// A preview without a window: eight plain rows, the playback properties and which canvases
// are visible, stepped tick by tick with the paint that each tick's repaint request causes.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "preview/MessageLayout.h"
#include "preview/Playback.h"

namespace preview::testing {

// A row of plain values that records which of its controls were read, in order.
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
    PlainRow r;
    r.text = std::move(t);
    r.state = 1;
    r.effect = "Hold";
    r.time = std::move(tm);
    r.font = std::move(fnt);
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

struct Sim {
  PlaybackProperties p;
  std::array<PlainRow, kMessageCount> rows;
  std::array<bool, kMessageCount> visible{};
  int ticks = 0;

  // One timer tick, then the repaint it requested (a hidden canvas is not painted).
  std::optional<TickResult> Tick() {
    ++ticks;
    const auto k = TickMessage(p);
    if (!k) return std::nullopt;
    for (int n = 1; n <= kMessageCount; ++n) visible[n - 1] = n == *k;
    const TickResult r = PlayTick(p, rows[*k - 1]);
    if (r == TickResult::HoldEnded) visible[*k - 1] = false;
    if (visible[*k - 1]) Paint(*k);
    return r;
  }

  void Paint(int canvas) {
    PlainRow& row = rows[canvas - 1];
    if (const auto font = PaintFont(row))
      PlacePicture(p, MessagePictureWidth(*font, row.Text()), row.Effect());
  }

  // The visible canvas number, 0 when none is.
  int VisibleCanvas() const {
    int shown = 0;
    for (int n = 0; n < kMessageCount; ++n)
      if (visible[n]) shown = shown == 0 ? n + 1 : -1;
    return shown;
  }

  // Ticks until the current message hands over to another.
  int TicksOfCurrentMessage(int limit = 10000) {
    const int k = p.tokenCurrentPlayMsg;
    int n = 0;
    while (p.tokenCurrentPlayMsg == k && n < limit) {
      Tick();
      ++n;
    }
    return n;
  }
};

}  // namespace preview::testing
