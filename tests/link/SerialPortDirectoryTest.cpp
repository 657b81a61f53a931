// The serial-port directory over udev, with fake adapters in a umockdev testbed: what is listed,
// under which name, and that nothing unlisted can be reached by a name.
#include <gtest/gtest.h>
#include <libudev.h>

#include <optional>

#include "FakeAdapterBed.h"
#include "io/SerialPortDirectory.h"

using tde::test::FakeAdapterBed;

namespace {

class SerialPortDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FakeAdapterBed::Active()) GTEST_SKIP() << "run under umockdev-wrapper";
    bed_.emplace();
  }
  std::optional<FakeAdapterBed> bed_;
};

}  // namespace

TEST(SerialPortName, UsbPortsGoByTheirSerialNumberOthersByTheirNode) {
  EXPECT_EQ(io::SerialPortName("/dev/ttyUSB0", true, "A1B2C3"), "/dev/tty.usbserial-A1B2C3");
  EXPECT_EQ(io::SerialPortName("/dev/ttyUSB0", true, ""), "/dev/ttyUSB0");
  EXPECT_EQ(io::SerialPortName("/dev/ttyS0", false, ""), "/dev/ttyS0");
}

TEST_F(SerialPortDirectory, ListsTheAdapterUnderItsSerialNumber) {
  auto adapter = bed_->AddFtdiAdapter("A1B2C3");
  auto ports = io::EnumerateSerialPorts();
  ASSERT_EQ(ports.size(), 1u);
  EXPECT_EQ(ports[0].name, "/dev/tty.usbserial-A1B2C3");
  EXPECT_EQ(ports[0].devicePath, "/dev/ttyUSB0");
  EXPECT_EQ(ports[0].usbSerial, "A1B2C3");
  EXPECT_EQ(ports[0].sysPath, adapter.ttySysPath);

  auto port = io::FindSerialPort("/dev/tty.usbserial-A1B2C3");
  ASSERT_TRUE(port);
  EXPECT_EQ(port->devicePath, "/dev/ttyUSB0");
  // Typed serial numbers come upper-cased; the runtime compares texts without ASCII case.
  EXPECT_TRUE(io::FindSerialPort("/dev/tty.usbserial-a1b2c3"));
}

// udev's ID_SERIAL_SHORT of a tty, as any udev client reads it.
std::string SerialShortOf(const std::string& ttySysPath) {
  udev* u = udev_new();
  udev_device* d = udev_device_new_from_syspath(u, ttySysPath.c_str());
  const char* v = d ? udev_device_get_property_value(d, "ID_SERIAL_SHORT") : nullptr;
  std::string out = v ? v : "(none)";
  if (d) udev_device_unref(d);
  udev_unref(u);
  return out;
}

// The port answers to the serial string the USB device itself holds, which the USB device tree
// reports, never to the form udev rewrites it to.
TEST_F(SerialPortDirectory, AnAdapterIsNamedAfterItsRawSerialString) {
  struct {
    const char* serial;
    const char* udevShort;  // what udev makes of it, so that the fake adapter is a real one
  } cases[] = {
      {"AB CD", "AB_CD"},       {"AB/CD", "AB_CD"},
      {"  FT 1  2 ", "FT_1_2"}, {"ÄB€1", "(none)"},  // beyond ASCII: udev gives none
      {"A,B", "(none)"},
  };
  int port = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.serial);
    auto adapter = bed_->Add({.serial = c.serial, .port = port, .tty = port});
    ++port;
    EXPECT_EQ(SerialShortOf(adapter.ttySysPath), c.udevShort);
    auto entry = io::FindSerialPort("/dev/tty.usbserial-" + std::string(c.serial));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->devicePath, adapter.devicePath);
    EXPECT_EQ(entry->usbSerial, c.serial);
    EXPECT_FALSE(io::FindSerialPort("/dev/tty.usbserial-" + std::string(c.udevShort)));
    bed_->Unplug(adapter);
  }
}

TEST_F(SerialPortDirectory, NamesThatNoListedPortHasGiveNoDevice) {
  bed_->AddFtdiAdapter("A1B2C3", 0);
  bed_->AddFtdiAdapter("", 1);  // an adapter without a serial number string
  for (const char* name :
       {"/dev/tty.usbserial-../../dev/null", "/dev/tty.usbserial-A1B2C3/..",
        "/dev/tty.usbserial-A1B2C", "/dev/tty.usbserial-A1B2C3 ", "/dev/tty.usbserial-",
        "/dev/ttyUSB0", "/dev/null", "ttyUSB0", "/tmp/tty.usbserial-A1B2C3", ""}) {
    EXPECT_FALSE(io::FindSerialPort(name)) << name;
  }
  // The adapter without a serial number is still a port, under its node only.
  auto bare = io::FindSerialPort("/dev/ttyUSB1");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->usbSerial, "");
}

TEST_F(SerialPortDirectory, TwoAdaptersAreTwoPorts) {
  bed_->AddFtdiAdapter("A1B2C3", 0);
  bed_->AddFtdiAdapter("FT99XY", 1);
  auto second = io::FindSerialPort("/dev/tty.usbserial-FT99XY");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->devicePath, "/dev/ttyUSB1");
  EXPECT_EQ(io::EnumerateSerialPorts().size(), 2u);
}

TEST_F(SerialPortDirectory, AnUnpluggedAdapterIsGoneAndAnotherInItsPlaceIsNotIt) {
  auto adapter = bed_->AddFtdiAdapter("A1B2C3");
  auto entry = io::FindSerialPort("/dev/tty.usbserial-A1B2C3");
  ASSERT_TRUE(entry);
  EXPECT_TRUE(io::SerialPortStillPresent(*entry));

  bed_->Unplug(adapter);
  EXPECT_FALSE(io::SerialPortStillPresent(*entry));
  EXPECT_FALSE(io::FindSerialPort("/dev/tty.usbserial-A1B2C3"));

  // Another adapter in the same USB port must not be taken for the one that left.
  bed_->Add({.serial = "ZZ0001", .port = 0, .tty = 1});
  EXPECT_FALSE(io::SerialPortStillPresent(*entry));
  EXPECT_TRUE(io::FindSerialPort("/dev/tty.usbserial-ZZ0001"));
  // The same adapter back again is present again.
  bed_->Add({.serial = "A1B2C3", .port = 1, .tty = 2});
  auto again = io::FindSerialPort("/dev/tty.usbserial-A1B2C3");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->devicePath, "/dev/ttyUSB2");
}
