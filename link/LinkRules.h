// The rules of the serial link as plain values: the port's device name, the check of the rows
// before a download, how the remote control's answer is read and what the window shows for
// it, and the enable states of the port controls.
#pragma once

#include <optional>

#include "runtime/Color.h"
#include "runtime/Strings.h"
#include "sign/MessageRow.h"
#include "sign/StatusColors.h"

namespace remotelink {

using sign::kGreen;
using sign::kRed;
inline constexpr Color kGrey = 0xDFDFDF;  // the result field while a download is under way

// "/dev/tty.usbserial-" followed by the adapter's USB serial number.
String SerialDeviceName(const String& serialNumber);
// The message box of a port that would not open.
String OpenFailedMessage(const String& serialNumber);

// The error line's text when the rows may not be sent, or nothing when they may.  Only each
// row's text and enable box count: no row at all, enabled rows without text, then enabled rows
// whose text holds a control character, which the frame could not carry as it is.
std::optional<String> DownloadRefusal(const sign::MessageRows& rows);

// The remote control's answer is the first character it sends; the rest is dropped.
enum class Answer { Ack, Nak, Nothing, Other };
Answer ReadAnswer(const String& received);

struct ResultShown {
  String text;
  Color back = kRed;
};
// What the download button shows for what is already there: nothing while nothing has come,
// so that a later answer can still be shown; any answer, a bad one too, shows as it would later.
std::optional<ResultShown> ImmediateResult(Answer answer);
// What a later answer shows: every answer shows something.
ResultShown LateResult(Answer answer);

// Enable states of OPEN COM, the serial-number field, CLOSE COM and the download button.
struct PortControls {
  bool openCom, serialField, closeCom, download;
};
PortControls PortControlsFor(bool portOpen);

}  // namespace remotelink
