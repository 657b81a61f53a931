// The USB rules that need no device: registry properties from sysfs attributes, the text of a
// string descriptor, and which device the detection takes for the remote control's adapter.
#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StringDescriptor.h"
#include "UsbProperties.h"
#include "link/DetectionRules.h"

namespace {

int64_t Number(CFDictionaryRef d, const char* key) {
  CFStringRef k = CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8);
  const void* v = CFDictionaryGetValue(d, k);
  CFRelease(k);
  int64_t n = -1;
  // An absent key gives -1; the value's type is not checked.
  if (!v) return -1;
  CFNumberGetValue(static_cast<CFNumberRef>(v), kCFNumberSInt64Type, &n);
  return n;
}

bool Has(CFDictionaryRef d, const char* key) {
  CFStringRef k = CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8);
  bool has = CFDictionaryContainsKey(d, k);
  CFRelease(k);
  return has;
}

TEST(UsbProperties, OnlyANodeInTheUsbfsFolderIsTakenForControlRequests) {
  EXPECT_EQ(tdeio::UsbfsNode("/dev/bus/usb/001/002"), "/dev/bus/usb/001/002");
  // Only an absolute path inside /dev/bus/usb without ".." is accepted; a relative path, a tty, a
  // path that climbs out with "..", and one that merely contains the folder further down all give
  // "".
  for (const char* other : {"", "/dev/ttyUSB0", "/etc/passwd", "/dev/bus/usb/../../etc/shadow",
                            "dev/bus/usb/001/002", "/tmp/dev/bus/usb/001/002"})
    EXPECT_EQ(tdeio::UsbfsNode(other), "") << other;
}

TEST(UsbProperties, LocationIdsAndSpeeds) {
  struct {
    int bus;
    const char* sysName;
    uint32_t location;
  } cases[] = {{1, "usb1", 0x01000000},  {1, "1-1", 0x01100000},
               {3, "3-2.4", 0x03240000}, {1, "1-1.2.3.4.5.6.7", 0x01123456},
               {2, "2-19", 0x02F00000},  {0x14, "20-1", 0x14100000}};
  for (const auto& c : cases)
    EXPECT_EQ(tdeio::UsbLocationID(c.bus, c.sysName), c.location) << c.sysName;
  // The speed text is in Mbit/s, and text that is not a number has no code.
  EXPECT_EQ(tdeio::UsbSpeedCode("1.5"), 0);
  EXPECT_EQ(tdeio::UsbSpeedCode("480"), 2);
  EXPECT_EQ(tdeio::UsbSpeedCode("5000"), 3);
  EXPECT_EQ(tdeio::UsbSpeedCode("fast"), std::nullopt);
}

TEST(UsbProperties, HubsAndRootHubsAndMalformedAttributes) {
  tdeio::UsbDeviceAttributes hub;
  hub.sysName = "1-2";
  hub.busnum = "1";
  hub.bDeviceClass = "09";
  hub.maxchild = "4";
  // 100 mA is reported as 50, that is, in units of 2 mA.
  hub.bMaxPower = "100mA";
  hub.idVendor = "zz12";  // not hexadecimal: left out rather than misread
  // The leading space is tolerated; "2.10" becomes the BCD value 0x0210.
  hub.version = " 2.10";
  EXPECT_STREQ(tdeio::UsbDeviceClassName(hub), "IOUSBHubDevice");
  EXPECT_EQ(tdeio::UsbDeviceName(hub), "IOUSBHubDevice");  // no product string
  CFMutableDictionaryRef d = tdeio::CreateUsbDeviceProperties(hub);
  EXPECT_EQ(Number(d, "Ports"), 4);
  // "Requested Power" is taken from bMaxPower, whose "100mA" is stored in units of 2 mA, so it
  // reads 50.
  EXPECT_EQ(Number(d, "Requested Power"), 50);
  EXPECT_EQ(Number(d, "bcdUSB"), 0x0210);
  EXPECT_EQ(Number(d, "locationID"), 0x01200000);
  EXPECT_FALSE(Has(d, "idVendor"));
  EXPECT_FALSE(Has(d, "USB Serial Number"));  // an absent string is no empty string
  EXPECT_FALSE(Has(d, "sessionID"));
  CFRelease(d);

  tdeio::UsbDeviceAttributes root;
  root.sysName = "usb2";
  EXPECT_STREQ(tdeio::UsbDeviceClassName(root), "IOUSBRootHubDevice");
  d = tdeio::CreateUsbDeviceProperties(root);
  // No busnum is set here, so the bus number 2 is taken from "usb2".
  EXPECT_EQ(Number(d, "locationID"), 0x02000000);  // the bus from the name when busnum is absent
  EXPECT_EQ(Number(d, "PortNum"), 0);
  CFRelease(d);
}

TEST(UsbStringDescriptor, LowBytesOfTheUnitsUpToTheFirstZero) {
  std::vector<uint8_t> full(128, 0);
  full[0] = 128;
  full[1] = 3;
  // 128 bytes are a 2-byte header and 63 units of 'A', and the text has 63 characters.
  for (size_t k = 2; k < 128; k += 2) full[k] = 'A';
  struct {
    std::vector<uint8_t> bytes;
    std::string text;
  } cases[] = {
      {{}, ""},
      {{4}, ""},
      {{4, 3}, ""},
      {{3, 3, 'X'}, "X"},  // an odd count keeps its incomplete last unit
      {{6, 3, 'O', 0, 'K', 0}, "OK"},
      {{6, 3, 0xE9, 0x01, 'K', 0}, "\xE9K"},   // a unit above 0xFF gives its low byte
      {{8, 3, 'A', 0, 0, 0x01, 'B', 0}, "A"},  // a low byte of 0 ends the text
      {full, std::string(63, 'A')},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StringDescriptorText(c.bytes.data(), c.bytes.size()), c.text) << c.bytes.size();
}

TEST(UsbDetectionRules, TheAdapterAndWhatTheSearchReports) {
  EXPECT_TRUE(remotelink::IsAdapterVendor(0x0403));
  EXPECT_TRUE(remotelink::IsAdapterProduct(0x6015));
  // 0x10403 is rejected, so the vendor ID is not cut to 16 bits before the comparison, and the
  // product ID 0x6015 is not taken for a vendor.
  for (int32_t other : {0, 0x0404, 0x10403, 0x6015, -1})
    EXPECT_FALSE(remotelink::IsAdapterVendor(other)) << other;
  EXPECT_FALSE(remotelink::IsAdapterProduct(0x6001));

  using V = std::vector<String>;
  // The result is "0" for no match, the serial number for exactly one, and "2" for several,
  // whatever their number; "2" is also the answer when the serial numbers repeat, so duplicates
  // are not merged.
  EXPECT_EQ(remotelink::SearchResult(V{}), "0");
  EXPECT_EQ(remotelink::SearchResult(V{"A1B2C3"}), "A1B2C3");
  EXPECT_EQ(remotelink::SearchResult(V{""}), "");
  EXPECT_EQ(remotelink::SearchResult(V{"A", "B"}), "2");
  EXPECT_EQ(remotelink::SearchResult(V{"A", "A", "A"}), "2");

  EXPECT_STREQ(remotelink::StatusFor(remotelink::Detection::None).text,
               "Remote control not detected.");
  EXPECT_EQ(remotelink::StatusFor(remotelink::Detection::None).color, 0xFF0000u);
  EXPECT_STREQ(remotelink::StatusFor(remotelink::Detection::Several).text,
               "Multiple remote control detected! Please connect only ONE!");
  EXPECT_STREQ(remotelink::StatusFor(remotelink::Detection::One).text,
               "Remote control connected successfully!");
  EXPECT_EQ(remotelink::StatusFor(remotelink::Detection::One).color, 0x00FF00u);
}

}  // namespace
