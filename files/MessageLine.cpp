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
    std::vector<String> textPieces(fields.begin() + 5, fields.end() - 1);
    fields.resize(5);
    fields.push_back(Join(textPieces, "|"));
    fields.push_back(enabled);
  }
  // Only the time field loses its unit, so that a message text holding " SEC" is never cut.
  if (fields.size() >= 2) fields[1] = Replace(fields[1], " Sec", "");
  return fields;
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
