// The line format of a message file: one line per message row, seven fields joined by "|":
//   row number | time text | speed code | font code | effect text | message text | enabled
// and the rules by which the reader turns each field back into a popup row or a check state.
#pragma once

#include <string_view>
#include <vector>

#include "runtime/Strings.h"
#include "sign/MessageRow.h"

namespace files {

using sign::kRowCount;
using sign::MessageRow;
inline constexpr int kFieldCount = 7;

// The longest line the reader takes, line end not counted.  A line the writer makes from the
// rows as the user types or pastes them is under 50 bytes (a row holds at most 25
// characters); this leaves room for hand-edited files many times over.  A longer line is
// taken for a file that is not a message file.  The bound is kept low because a row's text
// costs the window far more than its bytes (a 1 MiB line cost some 70 MB once shown), so the
// largest file that opens stays cheap: eight lines of this length.
inline constexpr size_t kMaxLineBytes = 4096;

// The most the writer puts around a row's text, separators included: row 8, "9 sec", speed
// code 5, font code 2, "Scroll" and an enabled box.  A hand-edited line may leave these
// fields short or empty, so its text alone is bounded as well: whatever line the reader takes
// is written back within kMaxLineBytes and opens again.
inline constexpr size_t kLongestFieldsBesideText = std::string_view("8|9 sec|5|2|Scroll||1").size();
inline constexpr size_t kMaxTextBytes = kMaxLineBytes - kLongestFieldsBesideText;

// The bytes a text takes once the row has shown it and the writer has written it again.  A
// byte that is not part of well-formed UTF-8 comes back as U+FFFD, so it counts three.
size_t SavedTextBytes(std::string_view text);

// Whether the text of a line read from a file stays within kMaxTextBytes once saved.  A line
// too short to hold a text passes: the reader refuses it for that reason.
bool LineTextFitsWhenSaved(std::string_view line);

// The line of row rowNumber (1 to 8), without its line end: the time popup's text, the speed
// and font rows as codes, the effect's text, the text and the enable box's state.  A line
// break inside the text would split the line in two and shift every later row, so it is
// written as a space.
String MessageLine(int rowNumber, const MessageRow& row);

// The fields of one line, field 1 first.  A text that held "|" makes more than seven pieces:
// the last piece is the enabled field and the pieces from the sixth up to it, joined by "|",
// are the text again.  The unit " sec" is taken off the time field.
std::vector<String> ParseText(std::string_view line);

// Field number (1 to 7) of a parsed line; a line too short for it raises
// rt::OutOfBoundsException.
const String& Field(const std::vector<String>& fields, int number);

// Each field's popup row or check state.  Numbers are read with Val, so "5 sec" and "5" are
// both 5 and a text that does not start with a number is 0.
int TimeListIndex(std::string_view field);    // 1 to 9 gives rows 0 to 8; anything else row 0
int SpeedListIndex(std::string_view field);   // above 0 up to 3 Fast, 4 Medium, else Slow
int FontListIndex(std::string_view field);    // 2 Big, anything else Small
int EffectListIndex(std::string_view field);  // "Hold" row 0, anything else Scroll
int EnabledState(std::string_view field);     // "1" checked, anything else unchecked

}  // namespace files
