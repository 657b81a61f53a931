// A fake FTDI USB-serial adapter (the remote control's 0403:6015) in umockdev's device
// description format: the USB device with its usbfs node, its interface, its usb-serial port
// and the ttyUSB node, with the sysfs attributes and udev properties a real one has.
#pragma once

#include <cstdint>
#include <string>

namespace remote_sim {

struct FakeAdapterSpec {
  std::string serial;  // empty: the adapter has no serial number string
  int port = 0;        // USB port 1-<port + 1>
  int tty = -1;        // its node is /dev/ttyUSB<tty>; -1 takes the port number
  uint16_t vendor = 0x0403;
  uint16_t product = 0x6015;
};

struct FakeAdapter {
  std::string serial;
  std::string usbSysPath;   // e.g. /sys/devices/pci0000:00/0000:00:14.0/usb1/1-1
  std::string ttySysPath;   // its tty
  std::string devicePath;   // /dev/ttyUSB<tty>
  std::string usbNodePath;  // the usbfs node, /dev/bus/usb/001/<port + 2>
};

FakeAdapter FakeAdapterLayout(const FakeAdapterSpec& spec);
// The text for umockdev_testbed_add_from_string.
std::string FakeAdapterDescription(const FakeAdapterSpec& spec, const FakeAdapter& adapter);

}  // namespace remote_sim
