/*
 * Turns the text attributes that sysfs shows for a USB device, its interfaces and its ttys into
 * CoreFoundation property dictionaries. Each field goes through a parser (ParseHex, ParseDecimal,
 * ParseBcdVersion, ParsePower) that gives nothing for empty or malformed text, and a Builder that
 * leaves out any key whose value is missing. The location id, port number and bus come from the
 * sysName path, such as "1-1.2". Every Create function hands its mutable dictionary to the caller
 * through Builder::Take.
 */
#include "UsbProperties.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "CoreFoundation/CFNumber.h"
#include "CoreFoundation/CFString.h"
#include "tde/Handles.h"

namespace tdeio {
namespace {

std::string_view Trim(std::string_view t) {
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
  return t;
}

// Only digits valid for the base are accepted; a sign, "0x" prefix or inner space makes the result
// empty.
std::optional<int64_t> Parse(std::string_view text, int base) {
  text = Trim(text);
  // Capping the text at 15 digits keeps the result within int64: the largest hexadecimal value is
  // 16^15 = 2^60, and the largest decimal one is below 10^15.
  if (text.empty() || text.size() > 15) return std::nullopt;
  int64_t v = 0;
  for (char c : text) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return std::nullopt;
    v = v * base + d;
  }
  return v;
}

class Builder {
 public:
  // A failed dictionary allocation leaves dict_ null, and every setter then does nothing, so Take
  // gives null.
  Builder()
      : dict_(CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                        &kCFTypeDictionaryValueCallBacks)) {}
  // Values are stored as 32-bit numbers unless kCFNumberSInt64Type is passed; the value is
  // truncated to its low 32 bits first, so a wide value only keeps its bits with the 64-bit type.
  void Number(const char* key, std::optional<int64_t> value,
              CFNumberType type = kCFNumberSInt32Type) {
    if (!dict_ || !value) return;
    int32_t narrow = static_cast<int32_t>(*value);
    int64_t wide = *value;
    Set(key, tde::CFRef<CFTypeRef>(CFNumberCreate(nullptr, type,
                                                  type == kCFNumberSInt64Type
                                                      ? static_cast<const void*>(&wide)
                                                      : static_cast<const void*>(&narrow))));
  }
  void Text(const char* key, std::string_view value) {
    // Empty text is treated as absent, so no key is made for it.
    if (!dict_ || value.empty()) return;
    Set(key, tde::CFRef<CFTypeRef>(CreateString(value)));
  }
  // Ownership of the dictionary passes to the caller, and the Builder is left empty.
  CFMutableDictionaryRef Take() { return dict_.Detach(); }

 private:
  // A value or key that CF could not create is dropped, so the key is simply missing.
  void Set(const char* key, const tde::CFRef<CFTypeRef>& value) {
    if (!value) return;
    tde::CFRef<CFStringRef> k(CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8));
    if (k) CFDictionarySetValue(dict_.get(), k.get(), value.get());
  }
  tde::CFRef<CFMutableDictionaryRef> dict_;
};

// "2.00" is 0x0200, "1.10" is 0x0110.
std::optional<int64_t> ParseBcdVersion(std::string_view text) {
  text = Trim(text);
  auto dot = text.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  auto major = ParseHex(text.substr(0, dot)), minor = ParseHex(text.substr(dot + 1));
  // Each side of the dot must fit in one byte; "1.100" gives nothing, because 0x100 is above 0xFF.
  if (!major || !minor || *major > 0xFF || *minor > 0xFF) return std::nullopt;
  return (*major << 8) | *minor;
}

// "100mA" is 50 units of 2 mA.
std::optional<int64_t> ParsePower(std::string_view text) {
  text = Trim(text);
  // The "mA" suffix is optional, but the text "mA" alone keeps it and then fails to parse. An odd
  // count rounds down: "101mA" gives 50.
  if (text.size() > 2 && text.substr(text.size() - 2) == "mA") text.remove_suffix(2);
  auto ma = ParseDecimal(text);
  if (!ma) return std::nullopt;
  return *ma / 2;
}

std::optional<int64_t> DescriptorByte(const UsbDeviceAttributes& a, size_t k) {
  // A byte is read only when all 18 descriptor bytes are present; offsets 14 to 16 are the string
  // indexes of the standard device descriptor.
  if (a.deviceDescriptor.size() < 18) return std::nullopt;
  return a.deviceDescriptor[k];
}

// "1-1.2" gives {1, 2}. A part that is not a number, such as an interface suffix, empties the
// whole list.
std::vector<int> Ports(std::string_view sysName) {
  std::vector<int> ports;
  auto dash = sysName.find('-');
  if (dash == std::string_view::npos) return ports;  // a root hub, "usbN"
  std::string_view rest = sysName.substr(dash + 1);
  while (!rest.empty()) {
    auto dot = rest.find('.');
    auto port = ParseDecimal(rest.substr(0, dot));
    if (!port) return {};
    ports.push_back(int(std::min<int64_t>(*port, 15)));
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  return ports;
}

// The busnum attribute comes first; otherwise "3-1" or "usb3" gives 3, and 0 when neither parses.
int BusOf(const UsbDeviceAttributes& a) {
  if (auto bus = ParseDecimal(a.busnum)) return int(*bus);
  std::string_view s = a.sysName;
  if (s.substr(0, 3) == "usb") s.remove_prefix(3);
  auto bus = ParseDecimal(s.substr(0, s.find('-')));
  return bus ? int(*bus) : 0;
}

}  // namespace

std::optional<int64_t> ParseHex(std::string_view text) { return Parse(text, 16); }
std::optional<int64_t> ParseDecimal(std::string_view text) { return Parse(text, 10); }

uint32_t UsbLocationID(int bus, std::string_view sysName) {
  uint32_t location = uint32_t(bus & 0xFF) << 24;
  int shift = 20;
  // The shift goes 20, 16, … 0 and then stops, so only the first six ports are encoded.
  for (int port : Ports(sysName)) {
    if (shift < 0) break;
    location |= uint32_t(port & 0xF) << shift;
    shift -= 4;
  }
  return location;
}

std::optional<int> UsbSpeedCode(std::string_view speedMbps) {
  speedMbps = Trim(speedMbps);
  if (speedMbps == "1.5") return 0;
  if (speedMbps == "12") return 1;
  if (speedMbps == "480") return 2;
  if (speedMbps == "5000") return 3;
  // 10000 and 20000 Mbps both map to the same code.
  if (speedMbps == "10000" || speedMbps == "20000") return 4;
  return std::nullopt;
}

const char* UsbDeviceClassName(const UsbDeviceAttributes& a) {
  if (a.sysName.rfind("usb", 0) == 0) return "IOUSBRootHubDevice";
  // Class 09 is the hub class; an unparsed class compares unequal, so the device counts as a plain
  // device.
  if (ParseHex(a.bDeviceClass) == 9) return "IOUSBHubDevice";
  return "IOUSBDevice";
}

std::string UsbDeviceName(const UsbDeviceAttributes& a) {
  return a.product.empty() ? UsbDeviceClassName(a) : a.product;
}

CFStringRef CreateString(std::string_view text) {
  std::string s(text);
  CFStringRef r = CFStringCreateWithCString(nullptr, s.c_str(), kCFStringEncodingUTF8);
  // Only c_str is passed, so the string ends at the first NUL byte. Latin-1 accepts any byte, so
  // it is the fallback when UTF-8 conversion fails.
  return r ? r : CFStringCreateWithCString(nullptr, s.c_str(), kCFStringEncodingISOLatin1);
}

CFMutableDictionaryRef CreateUsbDeviceProperties(const UsbDeviceAttributes& a) {
  Builder b;
  const int bus = BusOf(a);
  const auto ports = Ports(a.sysName);
  // A sessionID of 0 means it is unknown, so no key is made.
  if (a.sessionID) b.Number("sessionID", int64_t(a.sessionID), kCFNumberSInt64Type);
  b.Number("iManufacturer", DescriptorByte(a, 14));
  b.Number("iProduct", DescriptorByte(a, 15));
  b.Number("iSerialNumber", DescriptorByte(a, 16));
  b.Number("bNumConfigurations", ParseDecimal(a.bNumConfigurations));
  b.Number("idVendor", ParseHex(a.idVendor));
  b.Number("idProduct", ParseHex(a.idProduct));
  auto release = ParseHex(a.bcdDevice);
  // Without a bcdDevice attribute, the release is read little-endian from descriptor bytes 12 and
  // 13: bytes 0x10, 0x02 give 0x0210.
  if (!release && a.deviceDescriptor.size() >= 18)
    release = a.deviceDescriptor[12] | (a.deviceDescriptor[13] << 8);
  b.Number("bcdDevice", release);
  b.Number("bcdUSB", ParseBcdVersion(a.version));
  b.Number("bDeviceClass", ParseHex(a.bDeviceClass));
  b.Number("bDeviceSubClass", ParseHex(a.bDeviceSubClass));
  b.Number("bDeviceProtocol", ParseHex(a.bDeviceProtocol));
  b.Number("bMaxPacketSize0", ParseDecimal(a.bMaxPacketSize0));
  b.Number("USB Address", ParseDecimal(a.devnum));
  if (auto speed = UsbSpeedCode(a.speed)) b.Number("Device Speed", *speed);
  // The bit pattern, as the 32-bit id it is.
  b.Number("locationID", int64_t(int32_t(UsbLocationID(bus, a.sysName))));
  // A root hub has no ports, so its PortNum is 0.
  b.Number("PortNum", ports.empty() ? 0 : ports.back());
  // Ports is left out for devices whose maxchild is 0, which are not hubs.
  if (auto n = ParseDecimal(a.maxchild); n && *n > 0) b.Number("Ports", n);
  b.Number("Requested Power", ParsePower(a.bMaxPower));
  b.Text("USB Vendor Name", a.manufacturer);
  b.Text("USB Product Name", a.product);
  b.Text("USB Serial Number", a.serial);
  return b.Take();
}

CFMutableDictionaryRef CreateUsbInterfaceProperties(const UsbInterfaceAttributes& a) {
  Builder b;
  b.Number("bInterfaceNumber", ParseHex(a.bInterfaceNumber));
  b.Number("bAlternateSetting", ParseHex(a.bAlternateSetting));
  b.Number("bInterfaceClass", ParseHex(a.bInterfaceClass));
  b.Number("bInterfaceSubClass", ParseHex(a.bInterfaceSubClass));
  b.Number("bInterfaceProtocol", ParseHex(a.bInterfaceProtocol));
  b.Number("bNumEndpoints", ParseHex(a.bNumEndpoints));
  b.Text("USB Interface Name", a.interface);
  return b.Take();
}

CFMutableDictionaryRef CreateTtyProperties(std::string_view kernelName, std::string_view devNode) {
  Builder b;
  b.Text("BSD Name", kernelName);
  b.Text("IOTTYDevice", kernelName);
  // The dial-in and callout keys both name the same device node.
  b.Text("IODialinDevice", devNode);
  b.Text("IOCalloutDevice", devNode);
  return b.Take();
}

std::string UsbfsNode(std::string_view devnode) {
  constexpr std::string_view kFolder = "/dev/bus/usb/";
  // Rejecting any "/.." keeps a name that passes the prefix check from climbing out of the usbfs
  // folder.
  if (devnode.substr(0, kFolder.size()) != kFolder || devnode.find("/..") != devnode.npos)
    return {};
  return std::string(devnode);
}

}  // namespace tdeio
