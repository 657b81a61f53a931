// The registry properties of a USB device, its interfaces and its ttys, made from what sysfs
// shows of them.  Pure: the caller reads the attributes, these functions only convert.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CoreFoundation/CFDictionary.h"

namespace tdeio {

// Attribute texts of a USB device as the kernel writes them (hexadecimal ids and codes,
// decimal counts); an attribute the device lacks is empty.
struct UsbDeviceAttributes {
  std::string sysName;  // "1-1.2", or "usb1" for a root hub
  std::string idVendor, idProduct, bcdDevice, bDeviceClass, bDeviceSubClass, bDeviceProtocol;
  std::string bMaxPacketSize0, bNumConfigurations, busnum, devnum, speed, version;
  std::string manufacturer, product, serial;
  std::string maxchild, bMaxPower;
  std::vector<uint8_t> deviceDescriptor;  // the 18 bytes of the descriptor when readable
  uint64_t sessionID = 0;                 // different for every attachment; 0 when unknown
};

struct UsbInterfaceAttributes {
  std::string bInterfaceNumber, bAlternateSetting, bInterfaceClass, bInterfaceSubClass;
  std::string bInterfaceProtocol, bNumEndpoints, interface;
};

// Numbers from attribute texts; nothing for an empty or malformed text.
std::optional<int64_t> ParseHex(std::string_view text);
std::optional<int64_t> ParseDecimal(std::string_view text);

// Bus number in the top byte, then one hexadecimal digit per port from the root hub down, as
// the location ids of the first platform read ("1-2.3" on bus 1 is 0x01230000).  Ports past
// 15 give 15; more than six levels are cut.
uint32_t UsbLocationID(int bus, std::string_view sysName);
// 0 low, 1 full, 2 high, 3 super, 4 super-plus speed; nothing for an unknown speed text.
std::optional<int> UsbSpeedCode(std::string_view speedMbps);

const char* UsbDeviceClassName(const UsbDeviceAttributes& a);
// The entry name: the product string, or the class name when there is none.
std::string UsbDeviceName(const UsbDeviceAttributes& a);

CFMutableDictionaryRef CreateUsbDeviceProperties(const UsbDeviceAttributes& a);
CFMutableDictionaryRef CreateUsbInterfaceProperties(const UsbInterfaceAttributes& a);
// The properties of a serial port's tty: "BSD Name" is its kernel name ("ttyUSB0").
CFMutableDictionaryRef CreateTtyProperties(std::string_view kernelName, std::string_view devNode);

// The usbfs node of a device as udev names it, when it is one: the node is opened for reading
// and writing to send control requests, so a name outside the kernel's usbfs folder gives "".
std::string UsbfsNode(std::string_view devnode);

// A CF string of the text: UTF-8, or Latin-1 bytes when the text is not UTF-8.
CFStringRef CreateString(std::string_view text);

}  // namespace tdeio
