// Records of the registry read from udev: a USB device, a USB interface or a tty of one, each
// read once with everything the registry tells of it.
#include "Records.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "UsbProperties.h"
#include "tde/UdevHandles.h"
#include "tde/UniqueFd.h"

namespace tdeio {
namespace {

std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

std::string Attr(udev_device* d, const char* name) {
  return Text(udev_device_get_sysattr_value(d, name));
}

std::string SysPathOf(udev_device* d) { return d ? Text(udev_device_get_syspath(d)) : ""; }

std::string HexLocation(int64_t v) {
  char b[32];
  std::snprintf(b, sizeof b, "%llx", static_cast<unsigned long long>(v));
  return b;
}

// The device descriptor: from sysfs, which never touches the device, else from the usbfs node,
// whose first bytes are the same descriptor.
std::vector<uint8_t> DeviceDescriptor(const std::string& sysPath, const std::string& node) {
  for (const std::string& path : {sysPath + "/descriptors", node}) {
    if (path.empty() || path == "/descriptors") continue;
    const tde::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd) continue;
    std::vector<uint8_t> bytes(18);
    ssize_t n = ::read(fd.get(), bytes.data(), bytes.size());
    if (n == 18 && bytes[0] == 18 && bytes[1] == 1) return bytes;
  }
  return {};
}

// The sysfs attributes that a USB device's and a USB interface's fields hold, each under its
// field's name.
template <class A>
using AttributeField = std::pair<const char*, std::string A::*>;
#define TDE_ATTRIBUTE(A, field) \
  AttributeField<A> { #field, &A::field }
#define TDE_DEVICE(field) TDE_ATTRIBUTE(UsbDeviceAttributes, field)
#define TDE_INTERFACE(field) TDE_ATTRIBUTE(UsbInterfaceAttributes, field)
const AttributeField<UsbDeviceAttributes> kDeviceAttributes[] = {
    TDE_DEVICE(idVendor),        TDE_DEVICE(idProduct),
    TDE_DEVICE(bcdDevice),       TDE_DEVICE(bDeviceClass),
    TDE_DEVICE(bDeviceSubClass), TDE_DEVICE(bDeviceProtocol),
    TDE_DEVICE(bMaxPacketSize0), TDE_DEVICE(bNumConfigurations),
    TDE_DEVICE(busnum),          TDE_DEVICE(devnum),
    TDE_DEVICE(speed),           TDE_DEVICE(version),
    TDE_DEVICE(manufacturer),    TDE_DEVICE(product),
    TDE_DEVICE(serial),          TDE_DEVICE(maxchild),
    TDE_DEVICE(bMaxPower)};
const AttributeField<UsbInterfaceAttributes> kInterfaceAttributes[] = {
    TDE_INTERFACE(bInterfaceNumber),   TDE_INTERFACE(bAlternateSetting),
    TDE_INTERFACE(bInterfaceClass),    TDE_INTERFACE(bInterfaceSubClass),
    TDE_INTERFACE(bInterfaceProtocol), TDE_INTERFACE(bNumEndpoints),
    TDE_INTERFACE(interface)};
#undef TDE_INTERFACE
#undef TDE_DEVICE
#undef TDE_ATTRIBUTE

template <class A, size_t N>
void ReadAttributes(udev_device* d, A& a, const AttributeField<A> (&fields)[N]) {
  for (const auto& [name, field] : fields) a.*field = Attr(d, name);
}

// A new record of a USB device or interface, hung below the USB device above it.
std::shared_ptr<Record> UsbRecord(Record::Kind kind, udev_device* d) {
  auto r = std::make_shared<Record>();
  r->kind = kind;
  r->sysPath = SysPathOf(d);
  r->parentSysPath =
      SysPathOf(udev_device_get_parent_with_subsystem_devtype(d, "usb", "usb_device"));
  return r;
}

RecordPtr DeviceRecord(udev_device* d) {
  UsbDeviceAttributes a;
  ReadAttributes(d, a, kDeviceAttributes);
  a.sysName = Text(udev_device_get_sysname(d));

  auto r = UsbRecord(Record::Kind::Device, d);
  r->usbfsNode = UsbfsNode(Text(udev_device_get_devnode(d)));
  a.deviceDescriptor = DeviceDescriptor(r->sysPath, r->usbfsNode);
  // A device that is unplugged and plugged in again gets a new sysfs node.
  struct stat st {};
  if (::stat(r->sysPath.c_str(), &st) == 0) a.sessionID = uint64_t(st.st_ino);

  r->className = UsbDeviceClassName(a);
  r->name = UsbDeviceName(a);
  int bus = int(ParseDecimal(a.busnum).value_or(0));
  r->location = HexLocation(UsbLocationID(bus, a.sysName));
  r->properties = tde::CFRef<CFDictionaryRef>(CreateUsbDeviceProperties(a));
  return r;
}

RecordPtr InterfaceRecord(udev_device* d) {
  UsbInterfaceAttributes a;
  ReadAttributes(d, a, kInterfaceAttributes);

  auto r = UsbRecord(Record::Kind::Interface, d);
  r->className = "IOUSBInterface";
  r->name = a.interface.empty() ? r->className : a.interface;
  r->location = HexLocation(ParseHex(a.bInterfaceNumber).value_or(0));
  r->properties = tde::CFRef<CFDictionaryRef>(CreateUsbInterfaceProperties(a));
  return r;
}

RecordPtr TtyRecord(udev_device* d) {
  udev_device* iface = udev_device_get_parent_with_subsystem_devtype(d, "usb", "usb_interface");
  if (!iface) return nullptr;
  auto r = std::make_shared<Record>();
  r->kind = Record::Kind::Tty;
  r->sysPath = SysPathOf(d);
  r->parentSysPath = SysPathOf(iface);
  r->className = "IOSerialBSDClient";
  r->name = r->className;
  r->properties = tde::CFRef<CFDictionaryRef>(
      CreateTtyProperties(Text(udev_device_get_sysname(d)), Text(udev_device_get_devnode(d))));
  return r;
}

template <class F>
void ForEachDevice(const std::vector<const char*>& subsystems, const char* devtype, F&& f) {
  udev* u = Udev();
  if (!u) return;
  tde::UdevEnumerateRef e(udev_enumerate_new(u));
  if (!e) return;
  for (const char* s : subsystems) udev_enumerate_add_match_subsystem(e.get(), s);
  if (devtype) udev_enumerate_add_match_property(e.get(), "DEVTYPE", devtype);
  if (udev_enumerate_scan_devices(e.get()) < 0) return;
  udev_list_entry* item = nullptr;
  udev_list_entry_foreach(item, udev_enumerate_get_list_entry(e.get())) {
    tde::UdevDeviceRef d(udev_device_new_from_syspath(u, udev_list_entry_get_name(item)));
    if (d) f(d.get());  // else gone between the scan and now
  }
}

}  // namespace

// The process's one context, never unreferenced: a notification's run-loop source or a
// plug-in object released during exit may still enumerate through it after static objects
// of this library have gone.
udev* Udev() {
  static udev* const u = udev_new();
  return u;
}

RecordPtr ReadRecord(udev_device* d) {
  if (!d) return nullptr;
  const std::string subsystem = Text(udev_device_get_subsystem(d));
  const std::string devtype = Text(udev_device_get_devtype(d));
  if (subsystem == "usb" && devtype == "usb_device") return DeviceRecord(d);
  if (subsystem == "usb" && devtype == "usb_interface") return InterfaceRecord(d);
  if (subsystem == "tty") return TtyRecord(d);
  return nullptr;
}

std::vector<RecordPtr> ScanUsbDevices() {
  std::vector<RecordPtr> found;
  ForEachDevice({"usb"}, "usb_device", [&](udev_device* d) {
    if (auto r = ReadRecord(d)) found.push_back(std::move(r));
  });
  return found;
}

std::vector<RecordPtr> ScanRecords() {
  std::vector<RecordPtr> found;
  ForEachDevice({"usb", "tty"}, nullptr, [&](udev_device* d) {
    if (auto r = ReadRecord(d)) found.push_back(std::move(r));
  });
  return found;
}

RecordPtr NewRootRecord() {
  auto r = std::make_shared<Record>();
  r->kind = Record::Kind::Root;
  r->className = "IORegistryEntry";
  r->name = "Root";
  r->properties = tde::CFRef<CFDictionaryRef>(CFDictionaryCreate(nullptr, nullptr, nullptr, 0,
                                                                 &kCFTypeDictionaryKeyCallBacks,
                                                                 &kCFTypeDictionaryValueCallBacks));
  return r;
}

}  // namespace tdeio
