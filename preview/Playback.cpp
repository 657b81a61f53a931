/*
 * Implements the tick and paint rules as free functions over PlaybackProperties and a MessageRow,
 * with no window access. PlayTick dispatches on the row's effect to ScrollTick or HoldTick, and
 * each of these calls Advance when a message finishes. PaintFont and PlacePicture serve the paint
 * side.
 */
#include "Playback.h"

#include <array>

namespace preview {

namespace {

// Wraps the token: 8 goes back to 1, and anything else gains one.
void Advance(PlaybackProperties& p) {
  p.tokenCurrentPlayMsg = p.tokenCurrentPlayMsg >= kMessageCount ? 1 : p.tokenCurrentPlayMsg + 1;
}

TickResult ScrollTick(PlaybackProperties& p, const sign::MessageRow& row) {
  const auto step = ScrollStep(row.speedText);
  // An unknown speed returns before xspeed or xpos is touched.
  if (!step) return TickResult::Stalled;
  p.xspeed = *step;
  // Strictly less: a picture whose right edge sits exactly on the left border moves once more.
  if (p.xpos < -p.txtImageW) {
    // Example with txtImageW 420 at Fast: xpos -420 is not below -420, so it moves on to -436, and
    // the next tick resets it.
    p.xpos = kDisplayWidth;
    Advance(p);
    return TickResult::ScrollEnded;
  }
  p.xpos -= p.xspeed;
  return TickResult::Scrolled;
}

TickResult HoldTick(PlaybackProperties& p, const sign::MessageRow& row) {
  const auto limit = HoldTicks(row.timeText);
  if (!limit) return TickResult::Stalled;
  // For "3 sec" the limit is 60: sixty ticks count up from 0, and the 61st tick ends the hold.
  if (p.cntTimeElapse < *limit) {
    ++p.cntTimeElapse;
    return TickResult::Counted;
  }
  Advance(p);
  p.cntTimeElapse = 0;
  p.xpos = kDisplayWidth;
  return TickResult::HoldEnded;
}

}  // namespace

bool IsUsable(const sign::MessageRow& row) { return !row.text.empty() && row.Enabled(); }

std::optional<int> ScrollStep(std::string_view speedText) {
  if (StrEqual(speedText, "Fast")) return 16;
  if (StrEqual(speedText, "Medium")) return 8;
  if (StrEqual(speedText, "Slow")) return 4;
  return std::nullopt;
}

std::optional<int> HoldTicks(std::string_view timeText) {
  static const std::array<const char*, 9> kTimes = {"1 sec", "2 sec", "3 sec", "4 sec", "5 sec",
                                                    "6 sec", "7 sec", "8 sec", "9 sec"};
  for (size_t i = 0; i < kTimes.size(); ++i)
    if (StrEqual(timeText, kTimes[i])) return 20 * int(i + 1);
  return std::nullopt;
}

std::optional<int> TickMessage(const PlaybackProperties& p) {
  if (p.tokenCurrentPlayMsg < 1 || p.tokenCurrentPlayMsg > kMessageCount) return std::nullopt;
  return p.tokenCurrentPlayMsg;
}

TickResult PlayTick(PlaybackProperties& p, const sign::MessageRow& row) {
  if (!IsUsable(row)) {
    Advance(p);
    return TickResult::Skipped;
  }
  if (StrEqual(row.effect, "Scroll")) return ScrollTick(p, row);
  if (StrEqual(row.effect, "Hold")) return HoldTick(p, row);
  return TickResult::Stalled;
}

std::optional<GlyphFont> PaintFont(const sign::MessageRow& row) {
  if (!IsUsable(row)) return std::nullopt;
  if (StrEqual(row.font, "Small")) return GlyphFont::Small;
  if (StrEqual(row.font, "Big")) return GlyphFont::Big;
  return std::nullopt;
}

// A width of 420 gives (560 - 420) / 2 = 70; a picture wider than 560 gets a negative left edge.
int32_t HoldXpos(int32_t pictureWidth) {
  return static_cast<int32_t>((kDisplayWidth - pictureWidth) / 2.0);
}

void PlacePicture(PlaybackProperties& p, int32_t pictureWidth, std::string_view effect) {
  p.txtImageW = pictureWidth;
  if (StrEqual(effect, "Hold")) p.xpos = HoldXpos(pictureWidth);
}

}  // namespace preview
