#include "FakeAdapter.h"

#include <cstdio>
#include <string_view>

namespace remote_sim {
namespace {

std::string Hex4(uint16_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "%04x", static_cast<unsigned>(v));
  return b;
}

// Little-endian bytes of a 16-bit field, as hex text (umockdev reads upper-case digits only).
std::string Le16(uint16_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "%02X%02X", static_cast<unsigned>(v & 0xFF),
                static_cast<unsigned>(v >> 8));
  return b;
}

bool KeptByUdev(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         std::string_view("#+-.:=@_").find(c) != std::string_view::npos;
}

// The serial number as udev's USB identification rewrites it for ID_SERIAL_SHORT: blanks at
// the ends dropped, each run of blanks one "_", every character outside letters, digits and
// "#+-.:=@_" a "_".  A serial string with a control character, a byte above 127 or a "," gets
// no rewritten form at all (empty).  The USB device's own "serial" attribute keeps the raw text.
std::string UdevSerialShort(std::string_view serial) {
  for (unsigned char c : serial)
    if (c < 0x20 || c > 0x7F || c == ',') return {};
  std::string out;
  bool blank = false;
  for (size_t i = 0; i < serial.size(); ++i) {
    const char c = serial[i];
    if (c == ' ') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += '_';
    blank = false;
    if (c == '\\' && i + 1 < serial.size() && serial[i + 1] == 'x') {
      out += "\\x";  // udev lets its own hex escapes through
      ++i;
    } else {
      out += KeptByUdev(c) ? c : '_';
    }
  }
  return out;
}

}  // namespace

FakeAdapter FakeAdapterLayout(const FakeAdapterSpec& spec) {
  FakeAdapter a;
  a.serial = spec.serial;
  const std::string busPort = std::to_string(spec.port + 1);
  const std::string tty = "ttyUSB" + std::to_string(spec.tty < 0 ? spec.port : spec.tty);
  a.usbSysPath = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-" + busPort;
  a.ttySysPath = a.usbSysPath + "/1-" + busPort + ":1.0/" + tty + "/tty/" + tty;
  a.devicePath = "/dev/" + tty;
  char node[32];
  std::snprintf(node, sizeof node, "/dev/bus/usb/001/%03d", (spec.port + 2) % 1000);
  a.usbNodePath = node;
  return a;
}

std::string FakeAdapterDescription(const FakeAdapterSpec& spec, const FakeAdapter& a) {
  const int port = spec.port;
  const uint16_t vendor = spec.vendor, product = spec.product;
  const std::string vid = Hex4(vendor), pid = Hex4(product);
  const std::string busPort = std::to_string(port + 1);
  const std::string devnum = std::to_string(port + 2);
  const std::string devnumPadded = a.usbNodePath.substr(a.usbNodePath.rfind('/') + 1);
  const std::string tty = a.devicePath.substr(5);  // ttyUSB<n>
  // udev's properties carry the rewritten serial number, sysfs the raw one.
  const std::string serialShort = UdevSerialShort(a.serial);
  const std::string idSerial =
      "FTDI_FT230X_Basic_UART" + (serialShort.empty() ? "" : "_" + serialShort);
  // usbfs shows a device descriptor and its configuration; a reader of the node gets both.
  const std::string descriptors = "12010002000000 08" + Le16(vendor) + Le16(product) +
                                  "0010010203 01"
                                  "0902200001010080 2D"
                                  "0904000002FFFFFF02"
                                  "07058102400000"
                                  "07050202400000";
  std::string hex;
  for (char c : descriptors)
    if (c != ' ') hex += c;

  std::string d;
  d += "P: " + a.usbSysPath.substr(4) + "\n";
  d += "N: " + a.usbNodePath.substr(5) + "=" + hex + "\n";
  d += "E: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DRIVER=usb\n";
  d += "E: DEVNAME=" + a.usbNodePath + "\n";
  char productKey[32];
  std::snprintf(productKey, sizeof productKey, "%x/%x/1000", static_cast<unsigned>(vendor),
                static_cast<unsigned>(product));
  d += "E: PRODUCT=" + std::string(productKey) + "\n";
  d += "E: BUSNUM=001\nE: DEVNUM=" + std::string(devnumPadded) + "\n";
  d += "E: ID_BUS=usb\nE: ID_VENDOR=FTDI\nE: ID_VENDOR_ID=" + vid + "\n";
  d += "E: ID_MODEL=FT230X_Basic_UART\nE: ID_MODEL_ID=" + pid + "\nE: ID_REVISION=1000\n";
  d += "E: ID_SERIAL=" + idSerial + "\n";
  if (!serialShort.empty()) d += "E: ID_SERIAL_SHORT=" + serialShort + "\n";
  d += "A: idVendor=" + vid + "\nA: idProduct=" + pid + "\nA: bcdDevice=1000\n";
  d += "A: manufacturer=FTDI\nA: product=FT230X Basic UART\n";
  if (!a.serial.empty()) d += "A: serial=" + a.serial + "\n";
  d += "A: busnum=1\nA: devnum=" + devnum + "\nA: speed=12\nA: bDeviceClass=00\n";
  d += "A: bNumConfigurations=1\nA: bConfigurationValue=1\nA: bMaxPacketSize0=8\n";
  d += "A: version= 2.00\n\n";

  const std::string iface = a.usbSysPath.substr(4) + "/1-" + busPort + ":1.0";
  d += "P: " + iface + "\n";
  d += "E: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\nE: DRIVER=ftdi_sio\n";
  d += "E: INTERFACE=255/255/255\n";
  d += "A: bInterfaceNumber=00\nA: bInterfaceClass=ff\nA: bInterfaceSubClass=ff\n";
  d += "A: bInterfaceProtocol=ff\nA: bNumEndpoints=02\nA: interface=FT230X Basic UART\n\n";

  d += "P: " + iface + "/" + tty + "\n";
  d += "E: SUBSYSTEM=usb-serial\nE: DRIVER=ftdi_sio\nA: port_number=0\n\n";

  d += "P: " + a.ttySysPath.substr(4) + "\n";
  d += "N: " + tty + "\n";
  d += "E: SUBSYSTEM=tty\nE: DEVNAME=" + a.devicePath + "\n";
  d += "E: MAJOR=188\nE: MINOR=" + tty.substr(6) + "\n";
  d += "E: ID_BUS=usb\nE: ID_VENDOR=FTDI\nE: ID_VENDOR_ID=" + vid + "\n";
  d += "E: ID_MODEL=FT230X_Basic_UART\nE: ID_MODEL_ID=" + pid + "\n";
  d += "E: ID_SERIAL=" + idSerial + "\n";
  if (!serialShort.empty()) d += "E: ID_SERIAL_SHORT=" + serialShort + "\n";
  d += "E: ID_USB_INTERFACE_NUM=00\nE: ID_USB_DRIVER=ftdi_sio\n";
  d += "E: ID_PATH=pci-0000:00:14.0-usb-0:" + busPort + ":1.0\n";
  return d;
}

}  // namespace remote_sim
