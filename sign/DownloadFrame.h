// The download frame: the enabled message rows framed and checksummed as the remote control
// reads them.  The frame is a string of bytes, not of UTF-8 text.
#pragma once

#include <string>
#include <string_view>

#include "MessageRow.h"

namespace sign {

// STX "1" "M", one block per enabled row in row order, EOT, then the checksum byte.
std::string build_protocol(const MessageRows& rows);

// One byte: the XOR of every byte of frame from the second on (the STX is left out).
std::string chksum_cal(std::string_view frame);

}  // namespace sign
