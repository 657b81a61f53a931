#include "link/LinkRules.h"

namespace remotelink {

namespace {
const String kAck = Chr(6);
const String kNak = Chr(21);
}  // namespace

String SerialDeviceName(const String& serialNumber) { return "/dev/tty.usbserial-" + serialNumber; }

String OpenFailedMessage(const String& serialNumber) {
  return "The COM Port " + serialNumber + " Open Failed!";
}

std::optional<String> DownloadRefusal(const sign::MessageRows& rows) {
  bool anyTicked = false, anyText = false;
  for (const auto& row : rows) {
    anyTicked = anyTicked || row.state != 0;
    anyText = anyText || !row.text.empty();
  }
  if (!anyTicked || !anyText) return String("Please Enter At Least One Message.");
  String listed;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].Enabled() && rows[i].text.empty()) listed += " Line# " + Str(double(i + 1));
  if (listed.empty()) return std::nullopt;
  return listed + " is empty.";
}

Answer ReadAnswer(const String& received) {
  const String c = Mid(received, 1, 1);
  if (c.empty()) return Answer::Nothing;
  if (c == kAck) return Answer::Ack;
  if (c == kNak) return Answer::Nak;
  return Answer::Other;
}

// A bad answer shows whether it came before the button's own read or after it: the user must
// not be left with an empty grey field by the timing of the line.
std::optional<ResultShown> ImmediateResult(Answer answer) {
  if (answer == Answer::Nothing) return std::nullopt;
  return LateResult(answer);
}

ResultShown LateResult(Answer answer) {
  switch (answer) {
    case Answer::Ack:
      return {"Download to Remote Control Successful!", kGreen};
    case Answer::Nak:
      return {"Download to Remote Control Failed!", kRed};
    case Answer::Nothing:
      return {"No Feedback Received! Please Check Connection Settings!", kRed};
    case Answer::Other:
      break;
  }
  return {"Feedback Read Error! Please Check Connection Settings!", kRed};
}

PortControls PortControlsFor(bool portOpen) { return {!portOpen, !portOpen, portOpen, portOpen}; }

}  // namespace remotelink
