#include "link/LinkRules.h"

#include "runtime/ControlCharacters.h"

namespace remotelink {

namespace {
const String kAck = Chr(6);
const String kNak = Chr(21);

// " Line# " and the screen number of each enabled row whose text fails, in row order.
template <class Test>
std::optional<String> ListRows(const sign::MessageRows& rows, Test fails) {
  String listed;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].Enabled() && fails(rows[i].text)) listed += " Line# " + Str(double(i + 1));
  if (listed.empty()) return std::nullopt;
  return listed;
}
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
  if (auto empty = ListRows(rows, [](const String& text) { return text.empty(); }))
    return *empty + " is empty.";
  // A control character (from a file) would break the frame where the sign reads text: the
  // row is named so that the user can mend it, and nothing goes out in its place.
  if (auto control = ListRows(rows, HoldsControlCharacter))
    return *control + " holds a control character.";
  return std::nullopt;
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
