// The system's serial ports as udev lists them, and the lookup of one by the name the program
// knows it by.  A USB-serial port is named "/dev/tty.usbserial-" followed by the raw serial
// string of its USB device, as the USB device tree reports it; any other port by its device node.
// Only a listed port is ever opened, so a name typed by the user can never reach a path of its own
// making.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "runtime/Strings.h"

namespace io {

inline constexpr std::string_view kUsbSerialPrefix = "/dev/tty.usbserial-";

struct SerialPortEntry {
  String name;        // what the program looks the port up by
  String devicePath;  // the node that is opened, e.g. /dev/ttyUSB0
  String sysPath;     // udev's path of the tty, to tell later whether it is still there
  String usbSerial;   // empty for a port that is not on USB
};

// The name a port is listed under.  A USB port without a serial number keeps its device node,
// so that no adapter ever answers to the bare prefix.
String SerialPortName(std::string_view devicePath, bool onUsb, std::string_view usbSerial);

// A fresh listing on every call, in udev's order.  Virtual terminals and pseudo-terminals are
// not serial ports and are left out.
std::vector<SerialPortEntry> EnumerateSerialPorts();

// The first listed port whose name equals name (ASCII case ignored, as the program compares
// every text); nothing when no port has that name.
std::optional<SerialPortEntry> FindSerialPort(std::string_view name);

// True while the tty that entry was made from is still listed under the same name and node.
// A vanished adapter's node may be given to the next adapter that is plugged in; this tells the
// two apart before anything is opened or written.
bool SerialPortStillPresent(const SerialPortEntry& entry);

}  // namespace io
