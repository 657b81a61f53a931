#include "DownloadFrame.h"

#include "runtime/ControlCharacters.h"

namespace sign {

namespace {

constexpr char kNul = 0x00, kSoh = 0x01, kStx = 0x02, kEot = 0x04, kEnq = 0x05;

// A popup index as the decimal digits the remote control reads; ListIndex -1 gives "0" for
// the time, "2" for the speed and "0" for the font.
void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

// The line carries one byte per character: a character the byte cannot hold goes out as "?",
// and so does a control character, which would end the block (NUL), the frame (EOT) or start
// a new one (STX, SOH) where the remote control reads text.  The download refuses such rows
// first; this keeps any other caller from putting a frame on the wire that the sign misreads.
void AppendText(std::string& out, std::string_view text) {
  for (uint32_t c : CodePoints(text)) out += c < 0x100 && !IsControlCharacter(c) ? char(c) : '?';
}

}  // namespace

std::string build_protocol(const MessageRows& rows) {
  std::string frame{kStx, '1', 'M'};
  for (int i = 0; i < kRowCount; ++i) {
    const MessageRow& row = rows[size_t(i)];
    if (!row.Enabled()) continue;
    frame += kSoh;
    AppendNumber(frame, i);
    AppendNumber(frame, row.timeIndex + 1);
    AppendNumber(frame, row.speedIndex + 3);
    frame += kEnq;
    frame += StrEqual(row.effect, "Hold") ? 'B' : 'A';
    AppendNumber(frame, row.fontIndex + 1);
    AppendText(frame, row.text);
    frame += kNul;
  }
  frame += kEot;
  return frame + chksum_cal(frame);
}

std::string chksum_cal(std::string_view frame) {
  unsigned char acc = 0;
  for (size_t k = 1; k < frame.size(); ++k) acc ^= static_cast<unsigned char>(frame[k]);
  return std::string(1, char(acc));
}

}  // namespace sign
