// The preview's playback rules: one tick of the 40 ms timer and what a paint of a message
// canvas writes back, over the playback properties and the current message's row.  No
// window here: the preview window reads the row from the main window as it stands when the
// tick or paint begins, and applies the result to its canvases.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/Strings.h"
#include "sign/MessageRow.h"

namespace preview {

inline constexpr int kDisplayWidth = 560;
inline constexpr int kDisplayHeight = 140;
inline constexpr int kMessageCount = 8;

// The playback state that the timer and the canvases share; the preview window carries it
// under these names.
struct PlaybackProperties {
  int32_t tokenCurrentPlayMsg = 1;  // 1 to 8: the message (row index + 1) being played
  int32_t cntTimeElapse = 0;        // ticks counted by the current Hold
  int32_t xpos = kDisplayWidth;     // left edge of the message picture in the display area
  int32_t ypos = 0;
  int32_t xspeed = 0;     // pixels per tick of the current scroll
  int32_t txtImageW = 0;  // width of the message picture painted last
};

// A row plays when it has text and its enable box is ticked.
bool IsUsable(const sign::MessageRow& row);

// Pixels per tick for "Fast", "Medium", "Slow"; nothing for any other text.
std::optional<int> ScrollStep(std::string_view speedText);
// Ticks that "1 sec" to "9 sec" hold a message (20 per labelled second); nothing otherwise.
std::optional<int> HoldTicks(std::string_view timeText);

// The message (and canvas) number that a tick handles, or nothing when the token is out of
// range: such a tick touches nothing at all.
std::optional<int> TickMessage(const PlaybackProperties& p);

enum class TickResult {
  Skipped,      // row not usable: on to the next message
  Scrolled,     // moved one step left
  ScrollEnded,  // left the display: back to 560, on to the next message
  Counted,      // one more tick of a Hold
  HoldEnded,    // on to the next message; the canvas is to be hidden
  Stalled,      // an effect, speed or time text that is not known: nothing changes
};

// One tick for the message that TickMessage named, after the window has requested its
// canvas's repaint and made that canvas the only visible one.  On HoldEnded the caller hides
// the canvas.
TickResult PlayTick(PlaybackProperties& p, const sign::MessageRow& row);

enum class GlyphFont { Small, Big };

// Whether a paint draws the row, and in which font: nothing for a row that is not usable or
// whose font text is neither "Small" nor "Big".
std::optional<GlyphFont> PaintFont(const sign::MessageRow& row);

// Left edge that centres a picture of that width in the display area.
int32_t HoldXpos(int32_t pictureWidth);

// What a paint writes once it has composed the picture: its width, and for a Hold row the
// centred position.  The picture is then drawn at (xpos, ypos).
void PlacePicture(PlaybackProperties& p, int32_t pictureWidth, std::string_view effect);

}  // namespace preview
