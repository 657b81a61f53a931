#include "io/SerialPortDirectory.h"

#include <libudev.h>
#include <unistd.h>

#include <utility>

#include "tde/UdevHandles.h"

namespace io {
namespace {

String Value(const char* s) { return s ? String(s) : String(); }

// The entry for one tty, or nothing when it is not a serial port.
std::optional<SerialPortEntry> EntryFor(udev_device* dev) {
  String devicePath = Value(udev_device_get_devnode(dev));
  String sysPath = Value(udev_device_get_syspath(dev));
  if (devicePath.empty() || sysPath.find("/devices/virtual/") != String::npos) return std::nullopt;

  // The parent is borrowed from dev and freed with it.
  udev_device* usbDevice = udev_device_get_parent_with_subsystem_devtype(dev, "usb", "usb_device");
  bool onUsb =
      usbDevice != nullptr || Value(udev_device_get_property_value(dev, "ID_BUS")) == "usb";
  if (!onUsb && udev_device_get_parent(dev) == nullptr) return std::nullopt;

  // The raw serial string of the USB device, the same text the USB device tree reports, so
  // that the serial number the detection finds is the name its port answers to.  udev's
  // ID_SERIAL_SHORT is not it: udev turns blanks and characters such as "/" into "_" and gives
  // none for a serial string with a character beyond ASCII.
  String serial;
  if (usbDevice) serial = Value(udev_device_get_sysattr_value(usbDevice, "serial"));
  SerialPortEntry entry;
  entry.name = SerialPortName(devicePath, onUsb, serial);
  entry.devicePath = std::move(devicePath);
  entry.sysPath = std::move(sysPath);
  entry.usbSerial = std::move(serial);
  return entry;
}

}  // namespace

String SerialPortName(std::string_view devicePath, bool onUsb, std::string_view usbSerial) {
  if (onUsb && !usbSerial.empty()) return String(kUsbSerialPrefix) + String(usbSerial);
  return String(devicePath);
}

std::vector<SerialPortEntry> EnumerateSerialPorts() {
  std::vector<SerialPortEntry> ports;
  tde::UdevContextRef u(udev_new());
  if (!u) return ports;
  tde::UdevEnumerateRef e(udev_enumerate_new(u.get()));
  if (!e || udev_enumerate_add_match_subsystem(e.get(), "tty") < 0 ||
      udev_enumerate_scan_devices(e.get()) < 0)
    return ports;
  udev_list_entry* item = nullptr;
  udev_list_entry_foreach(item, udev_enumerate_get_list_entry(e.get())) {
    tde::UdevDeviceRef dev(udev_device_new_from_syspath(u.get(), udev_list_entry_get_name(item)));
    if (!dev) continue;  // gone between the scan and now
    if (auto entry = EntryFor(dev.get())) ports.push_back(std::move(*entry));
  }
  return ports;
}

std::optional<SerialPortEntry> FindSerialPort(std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (auto& port : EnumerateSerialPorts())
    if (StrEqual(port.name, name)) return std::move(port);
  return std::nullopt;
}

bool SerialPortStillPresent(const SerialPortEntry& entry) {
  if (entry.sysPath.empty())
    return !entry.devicePath.empty() && access(entry.devicePath.c_str(), F_OK) == 0;
  tde::UdevContextRef u(udev_new());
  if (!u) return false;
  tde::UdevDeviceRef dev(udev_device_new_from_syspath(u.get(), entry.sysPath.c_str()));
  if (!dev) return false;
  auto now = EntryFor(dev.get());
  return now && now->name == entry.name && now->devicePath == entry.devicePath;
}

}  // namespace io
