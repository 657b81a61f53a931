/*
 * Turns a row into one "|"-joined line and a read line back into seven fields, then bounds and
 * decodes those fields for the reader. The writer adds 3 to the speed index and 1 to the font
 * index, and SpeedListIndex and FontListIndex undo this. Speed index 0 is written 3 and reads back
 * as row 0, and font index 1 is written 2 and reads back as row 1. SavedTextBytes walks a text one
 * UTF-8 sequence at a time, so LineTextFitsWhenSaved can hold a read line to kMaxTextBytes before
 * any row changes.
 */
#include "files/MessageLine.h"

#include "runtime/Exceptions.h"

namespace files {

String MessageLine(int rowNumber, const MessageRow& row) {
  String text = ReplaceAll(row.text, "\n", " ");
  return Join({Str(rowNumber), row.timeText, Str(row.speedIndex + 3), Str(row.fontIndex + 1),
               row.effect, text, Str(row.state)},
              "|");
}

std::vector<String> ParseText(std::string_view line) {
  std::vector<String> fields = Split(line, "|");
  if (fields.size() > size_t(kFieldCount)) {
    String enabled = fields.back();
    // For example, "1|5|3|1|Hold|a|b|1" splits into eight pieces. Pieces six and seven join again
    // as "a|b", and the enabled "1" stays last, which gives seven fields.
    std::vector<String> textPieces(fields.begin() + 5, fields.end() - 1);
    fields.resize(5);
    fields.push_back(Join(textPieces, "|"));
    fields.push_back(enabled);
  }
  // Only the time field loses its unit, so that a message text holding " SEC" is never cut.
  if (fields.size() >= 2) fields[1] = Replace(fields[1], " Sec", "");
  return fields;
}

namespace {

// Length of the well-formed UTF-8 sequence at the start of s (no overlong form, no surrogate,
// nothing past U+10FFFF), or 0 when it is not one.
size_t WellFormedSequence(std::string_view s) {
  auto at = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b = at(0);
  if (b < 0x80) return 1;
  size_t n = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    // These raise the second byte's floor or lower its ceiling so that overlong forms (E0, F0),
    // surrogates (ED) and values past U+10FFFF (F4) give 0.
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The size is checked before any continuation byte is read, so a sequence cut off at the end of
  // the text gives 0.
  if (s.size() < n || at(1) < low || at(1) > high) return 0;
  for (size_t k = 2; k < n; ++k)
    if ((at(k) & 0xC0) != 0x80) return 0;
  return n;
}

}  // namespace

size_t SavedTextBytes(std::string_view text) {
  size_t bytes = 0;
  while (!text.empty()) {
    const size_t n = WellFormedSequence(text);
    bytes += n == 0 ? 3 : n;
    text.remove_prefix(n == 0 ? 1 : n);
  }
  return bytes;
}

bool LineTextFitsWhenSaved(std::string_view line) {
  const std::vector<String> fields = ParseText(line);
  return fields.size() < 6 || SavedTextBytes(fields[5]) <= kMaxTextBytes;
}

const String& Field(const std::vector<String>& fields, int number) {
  if (number < 1 || size_t(number) > fields.size())
    throw rt::OutOfBoundsException("message line has no field " + Str(number));
  return fields[size_t(number) - 1];
}

int TimeListIndex(std::string_view field) {
  double t = Val(field);
  return (t >= 1 && t <= 9) ? int(t - 1) : 0;
}

int SpeedListIndex(std::string_view field) {
  double s = Val(field);
  if (s > 0 && s <= 3) return 0;
  if (s == 4) return 1;
  return 2;
}

int FontListIndex(std::string_view field) { return Val(field) == 2 ? 1 : 0; }

int EffectListIndex(std::string_view field) { return StrEqual(field, "Hold") ? 0 : 1; }

int EnabledState(std::string_view field) { return field == "1" ? 1 : 0; }

}  // namespace files
