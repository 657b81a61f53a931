/*
 * Reads USB devices, interfaces and the ttys below USB interfaces from udev into fixed records,
 * gathers one scan of them into a View, and serves that tree through C entry points that take
 * handle numbers. A View is filled in a set order: the root record first, then every scanned
 * record, then IndexChildren, because ParentKey looks records up in bySysPath_ and so needs all of
 * them present. Entries are made on demand by EntryFor, one live object per sysfs path, and each
 * entry holds its view, so a path, a child list or a property search stays inside one scan. An
 * entry made with no view scans the registry the first time it needs its neighbours.
 */
#include "Registry.h"

#include <fcntl.h>
#include <libudev.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "UsbProperties.h"

namespace tdeio {
namespace {

// Lets unique_ptr drop the udev references taken by udev_enumerate_new and
// udev_device_new_from_syspath when a scan or a lookup leaves scope.
struct EnumerateDeleter {
  void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
};
struct DeviceDeleter {
  void operator()(udev_device* d) const { udev_device_unref(d); }
};
using EnumeratePtr = std::unique_ptr<udev_enumerate, EnumerateDeleter>;
using DevicePtr = std::unique_ptr<udev_device, DeviceDeleter>;

// The object behind the handle IOMasterPort returns; it holds no state beyond its class name.
class MasterPort : public IOObject {
 public:
  const char* ClassName() const override { return "IOMasterPort"; }
};

// A null result from libudev becomes "", so a missing attribute and an empty one read the same.
std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

std::string Attr(udev_device* d, const char* name) {
  return Text(udev_device_get_sysattr_value(d, name));
}

// Accepts null because a parent lookup returns null when no USB ancestor exists; the result is
// then "", which is the root's key.
std::string SysPathOf(udev_device* d) { return d ? Text(udev_device_get_syspath(d)) : ""; }

// Lowercase hex with no prefix, e.g. 10 gives "a"; a negative value is first reinterpreted as
// unsigned 64-bit.
std::string HexLocation(int64_t v) {
  char b[32];
  std::snprintf(b, sizeof b, "%llx", static_cast<unsigned long long>(v));
  return b;
}

// The device descriptor: from sysfs, which never touches the device, else from the usbfs node,
// whose first bytes are the same descriptor.
std::vector<uint8_t> DeviceDescriptor(const std::string& sysPath, const std::string& node) {
  for (const std::string& path : {sysPath + "/descriptors", node}) {
    // An empty sysPath turns the first candidate into "/descriptors" alone, so that case and an
    // empty node are both skipped.
    if (path.empty() || path == "/descriptors") continue;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A failed open, such as one refused for lack of permission, moves on to the next source.
    if (fd < 0) continue;
    std::vector<uint8_t> bytes(18);
    ssize_t n = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    // Accepted only when all 18 bytes arrive and the descriptor's own length and type bytes match
    // a device descriptor; a short read falls through. If neither source qualifies, the result is
    // empty.
    if (n == 18 && bytes[0] == 18 && bytes[1] == 1) return bytes;
  }
  return {};
}

// Each sysfs attribute is kept as raw text, empty when absent; the UsbProperties helpers parse the
// text and derive the class name, the name, the location ID and the properties.
RecordPtr DeviceRecord(udev_device* d) {
  UsbDeviceAttributes a;
  a.sysName = Text(udev_device_get_sysname(d));
  a.idVendor = Attr(d, "idVendor");
  a.idProduct = Attr(d, "idProduct");
  a.bcdDevice = Attr(d, "bcdDevice");
  a.bDeviceClass = Attr(d, "bDeviceClass");
  a.bDeviceSubClass = Attr(d, "bDeviceSubClass");
  a.bDeviceProtocol = Attr(d, "bDeviceProtocol");
  a.bMaxPacketSize0 = Attr(d, "bMaxPacketSize0");
  a.bNumConfigurations = Attr(d, "bNumConfigurations");
  a.busnum = Attr(d, "busnum");
  a.devnum = Attr(d, "devnum");
  a.speed = Attr(d, "speed");
  a.version = Attr(d, "version");
  a.manufacturer = Attr(d, "manufacturer");
  a.product = Attr(d, "product");
  a.serial = Attr(d, "serial");
  a.maxchild = Attr(d, "maxchild");
  a.bMaxPower = Attr(d, "bMaxPower");

  auto r = std::make_shared<Record>();
  r->kind = Record::Kind::Device;
  r->sysPath = SysPathOf(d);
  // The nearest ancestor that is itself a USB device, which is the hub. For a root hub there is
  // none, so parentSysPath becomes "".
  r->parentSysPath =
      SysPathOf(udev_device_get_parent_with_subsystem_devtype(d, "usb", "usb_device"));
  r->usbfsNode = UsbfsNode(Text(udev_device_get_devnode(d)));
  a.deviceDescriptor = DeviceDescriptor(r->sysPath, r->usbfsNode);
  // A device that is unplugged and plugged in again gets a new sysfs node.
  struct stat st {};
  // The inode number serves as the session ID; if stat fails, sessionID keeps its default.
  if (::stat(r->sysPath.c_str(), &st) == 0) a.sessionID = uint64_t(st.st_ino);

  r->className = UsbDeviceClassName(a);
  r->name = UsbDeviceName(a);
  // A missing or non-decimal bus number counts as 0 when the location ID is computed.
  int bus = int(ParseDecimal(a.busnum).value_or(0));
  r->location = HexLocation(UsbLocationID(bus, a.sysName));
  r->properties = CreateUsbDeviceProperties(a);
  return r;
}

// The parent is the owning USB device. The name is the interface string, or the class name when
// that string is empty.
RecordPtr InterfaceRecord(udev_device* d) {
  UsbInterfaceAttributes a;
  a.bInterfaceNumber = Attr(d, "bInterfaceNumber");
  a.bAlternateSetting = Attr(d, "bAlternateSetting");
  a.bInterfaceClass = Attr(d, "bInterfaceClass");
  a.bInterfaceSubClass = Attr(d, "bInterfaceSubClass");
  a.bInterfaceProtocol = Attr(d, "bInterfaceProtocol");
  a.bNumEndpoints = Attr(d, "bNumEndpoints");
  a.interface = Attr(d, "interface");

  auto r = std::make_shared<Record>();
  r->kind = Record::Kind::Interface;
  r->sysPath = SysPathOf(d);
  r->parentSysPath =
      SysPathOf(udev_device_get_parent_with_subsystem_devtype(d, "usb", "usb_device"));
  r->className = "IOUSBInterface";
  r->name = a.interface.empty() ? r->className : a.interface;
  // sysfs gives bInterfaceNumber in hex, e.g. "0a" parses to 10 and gives location "a"; unparsable
  // text gives "0".
  r->location = HexLocation(ParseHex(a.bInterfaceNumber).value_or(0));
  r->properties = CreateUsbInterfaceProperties(a);
  return r;
}

RecordPtr TtyRecord(udev_device* d) {
  udev_device* iface = udev_device_get_parent_with_subsystem_devtype(d, "usb", "usb_interface");
  // A tty with no USB interface above it gets no record; ReadRecord returns the null, and the
  // scans then drop it.
  if (!iface) return nullptr;
  auto r = std::make_shared<Record>();
  r->kind = Record::Kind::Tty;
  r->sysPath = SysPathOf(d);
  r->parentSysPath = SysPathOf(iface);
  r->className = "IOSerialBSDClient";
  r->name = r->className;
  r->properties =
      CreateTtyProperties(Text(udev_device_get_sysname(d)), Text(udev_device_get_devnode(d)));
  return r;
}

// The root's sysPath stays "", the key ParentKey gives for top-level devices, so the same map and
// index lookups reach it. Its properties are an empty dictionary.
RecordPtr NewRootRecord() {
  auto r = std::make_shared<Record>();
  r->kind = Record::Kind::Root;
  r->className = "IORegistryEntry";
  r->name = "Root";
  r->properties = CFDictionaryCreate(nullptr, nullptr, nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                     &kCFTypeDictionaryValueCallBacks);
  return r;
}

template <class F>
void ForEachDevice(const std::vector<const char*>& subsystems, const char* devtype, F&& f) {
  udev* u = Udev();
  if (!u) return;
  EnumeratePtr e(udev_enumerate_new(u));
  if (!e) return;
  for (const char* s : subsystems) udev_enumerate_add_match_subsystem(e.get(), s);
  if (devtype) udev_enumerate_add_match_property(e.get(), "DEVTYPE", devtype);
  if (udev_enumerate_scan_devices(e.get()) < 0) return;
  udev_list_entry* item = nullptr;
  udev_list_entry_foreach(item, udev_enumerate_get_list_entry(e.get())) {
    // The device reference is dropped once f returns, so f must not keep the pointer.
    DevicePtr d(udev_device_new_from_syspath(u, udev_list_entry_get_name(item)));
    if (d) f(d.get());  // else gone between the scan and now
  }
}

// The service plane holds every kind. The USB plane holds only the root and devices, so interfaces
// and ttys are hidden there.
bool InPlaneOf(Record::Kind kind, Plane plane) {
  return plane == Plane::Service || kind == Record::Kind::Root || kind == Record::Kind::Device;
}

}  // namespace

// Releases the Core Foundation reference the record holds.
Record::~Record() {
  if (properties) CFRelease(properties);
}

// Exact, case-sensitive comparison; on false, plane is left as it was.
bool PlaneNamed(const char* name, Plane& plane) {
  if (!name) return false;
  if (std::strcmp(name, kIOUSBPlane) == 0) {
    plane = Plane::USB;
    return true;
  }
  if (std::strcmp(name, kIOServicePlane) == 0) {
    plane = Plane::Service;
    return true;
  }
  return false;
}

udev* Udev() {
  // Made once, on the first call, under C++ static initialisation. It is null if udev_new fails,
  // which ForEachDevice and IOMasterPort check for.
  static udev* u = udev_new();
  return u;
}

RecordPtr ReadRecord(udev_device* d) {
  if (!d) return nullptr;
  // The reader is chosen by subsystem and devtype, e.g. usb with usb_interface goes to
  // InterfaceRecord. Any other subsystem gives null.
  const std::string subsystem = Text(udev_device_get_subsystem(d));
  const std::string devtype = Text(udev_device_get_devtype(d));
  if (subsystem == "usb" && devtype == "usb_device") return DeviceRecord(d);
  if (subsystem == "usb" && devtype == "usb_interface") return InterfaceRecord(d);
  if (subsystem == "tty") return TtyRecord(d);
  return nullptr;
}

std::vector<RecordPtr> ScanUsbDevices() {
  std::vector<RecordPtr> found;
  // Only usb_device entries match, so every record found is a Device.
  ForEachDevice({"usb"}, "usb_device", [&](udev_device* d) {
    if (auto r = ReadRecord(d)) found.push_back(std::move(r));
  });
  return found;
}

std::shared_ptr<View> View::Scan() {
  auto v = std::make_shared<View>();
  // The root goes in first, and IndexChildren runs only after every record has been added. One
  // enumeration covers usb and tty with no devtype filter, and ReadRecord discards what it does
  // not record.
  v->Add(NewRootRecord());
  ForEachDevice({"usb", "tty"}, nullptr, [&](udev_device* d) {
    if (auto r = ReadRecord(d)) v->Add(std::move(r));
  });
  v->IndexChildren();
  return v;
}

void View::Add(RecordPtr record) {
  // A later record with the same sysPath replaces the earlier one in the map, but both stay in
  // records_.
  bySysPath_[record->sysPath] = record;
  records_.push_back(std::move(record));
}

std::string_view View::ParentKey(const Record& r) const {
  // A device whose hub is not a USB device here (a root hub's host controller) hangs from the
  // root.
  if (r.kind == Record::Kind::Device && !bySysPath_.count(r.parentSysPath)) return "";
  return r.parentSysPath;
}

void View::IndexChildren() {
  // The keys are views into records' parentSysPath strings or the literal "", which live as long
  // as records_. Clearing first lets the index be rebuilt.
  childrenOf_.clear();
  for (size_t i = 0; i < records_.size(); ++i)
    if (records_[i]->kind != Record::Kind::Root) childrenOf_[ParentKey(*records_[i])].push_back(i);
}

std::vector<std::shared_ptr<Entry>> View::ChildrenOf(const std::string& sysPath, Plane plane) {
  std::vector<std::shared_ptr<Entry>> out;
  auto it = childrenOf_.find(sysPath);
  if (it == childrenOf_.end()) return out;
  for (size_t i : it->second)
    if (InPlaneOf(records_[i]->kind, plane)) out.push_back(EntryFor(records_[i]));
  return out;
}

RecordPtr View::ParentOf(const Record& record) const {
  // Null both for the root and for a parent that is absent from this view.
  if (record.kind == Record::Kind::Root) return nullptr;
  auto it = bySysPath_.find(ParentKey(record));
  return it == bySysPath_.end() ? nullptr : it->second;
}

// at throws if there is no "" record; Scan always adds one first.
std::shared_ptr<Entry> View::Root() { return EntryFor(bySysPath_.at("")); }

std::shared_ptr<Entry> View::EntryFor(const RecordPtr& record) {
  // Returns the entry a caller still holds for this sysPath, or else a new one sharing this view.
  // The weak slot lets the entry die when it is released.
  auto& slot = entries_[record->sysPath];
  if (auto e = slot.lock()) return e;
  auto e = std::make_shared<Entry>(record, shared_from_this());
  slot = e;
  return e;
}

bool Entry::ConformsTo(std::string_view className) const {
  // The class chain of each kind of entry, most derived first.
  static const std::map<std::string, std::vector<std::string>, std::less<>> chains = {
      {"IOUSBRootHubDevice", {"IOUSBRootHubDevice", "IOUSBHubDevice", "IOUSBDevice"}},
      {"IOUSBHubDevice", {"IOUSBHubDevice", "IOUSBDevice"}},
      {"IOUSBDevice", {"IOUSBDevice"}},
      {"IOUSBInterface", {"IOUSBInterface"}},
      {"IOSerialBSDClient", {"IOSerialBSDClient"}},
  };
  // Every entry conforms to IORegistryEntry, and every entry but the root to IOService.
  if (className == "IORegistryEntry") return true;
  if (className == "IOService") return record_->kind != Record::Kind::Root;
  auto it = chains.find(record_->className);
  // A class with no chain matches only its own name. Through the chains, e.g. an IOUSBHubDevice
  // entry conforms to IOUSBDevice but not to IOUSBRootHubDevice.
  if (it == chains.end()) return className == record_->className;
  for (const auto& c : it->second)
    if (c == className) return true;
  return false;
}

bool Entry::InPlane(Plane plane) const { return InPlaneOf(record_->kind, plane); }

View& Entry::Neighbours() {
  // Scans once; later calls reuse that view, so the entry sees the registry as it was at that
  // moment.
  if (!view_) view_ = View::Scan();
  return *view_;
}

std::vector<std::shared_ptr<Entry>> Entry::Children(Plane plane) {
  // An entry outside the plane has no children in it.
  if (!InPlane(plane)) return {};
  return Neighbours().ChildrenOf(record_->sysPath, plane);
}

std::string Entry::Path(Plane plane) {
  const std::string prefix = plane == Plane::USB ? kIOUSBPlane ":/" : kIOServicePlane ":/";
  std::vector<std::string> parts;
  View& view = Neighbours();
  // Climbs by the service-plane parent whatever the plane, collecting name@location, or the bare
  // name when location is empty. The climb stops at the root, or at a parent missing from the
  // view.
  for (const Record* r = record_.get(); r && r->kind != Record::Kind::Root;) {
    parts.push_back(r->location.empty() ? r->name : r->name + "@" + r->location);
    r = view.ParentOf(*r).get();  // the view holds its records
  }
  std::string path = prefix;
  // The parts are joined root-first, e.g. parts {Mouse@14210000, Hub@14200000} give prefix +
  // "Hub@14200000/Mouse@14210000".
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (it != parts.rbegin()) path += "/";
    path += *it;
  }
  return path;
}

CFTypeRef Entry::SearchAbove(Plane plane, CFStringRef key) {
  View& view = Neighbours();
  // Starts with the entry itself. Records outside the plane are skipped but still climbed through,
  // and the value found is retained for the caller.
  for (const Record* r = record_.get(); r; r = view.ParentOf(*r).get()) {
    if (!InPlaneOf(r->kind, plane)) continue;
    if (const void* v = CFDictionaryGetValue(r->properties, key)) return CFRetain(v);
  }
  return nullptr;
}

}  // namespace tdeio

using namespace tdeio;

namespace {

kern_return_t CopyName(const std::string& text, char* out, size_t size) {
  if (!out) return kIOReturnBadArgument;
  // Copies at most size-1 bytes and always NUL-terminates, so a long name is truncated.
  size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return kIOReturnSuccess;
}

CFTypeRef SearchBelow(Entry& entry, Plane plane, CFStringRef key, int depth) {
  if (depth > 64) return nullptr;  // a registry is never that deep; a loop in it would be
  // Depth-first and preorder: the entry's own value wins, then its children in udev order. The
  // value found is retained.
  if (const void* v = CFDictionaryGetValue(entry.Rec().properties, key)) return CFRetain(v);
  for (auto& child : entry.Children(plane))
    if (CFTypeRef v = SearchBelow(*child, plane, key, depth + 1)) return v;
  return nullptr;
}

}  // namespace

extern "C" {

kern_return_t IOMasterPort(mach_port_t, mach_port_t* masterPort) {
  if (!masterPort) return kIOReturnBadArgument;
  *masterPort = MACH_PORT_NULL;
  if (!Udev()) return kIOReturnNoResources;
  return Guard([&] {
    *masterPort = Acquire(std::make_shared<MasterPort>());
    return kIOReturnSuccess;
  });
}

io_registry_entry_t IORegistryGetRootEntry(mach_port_t) {
  io_registry_entry_t root = IO_OBJECT_NULL;
  Guard([&] {
    // Every call makes a fresh scan, and the root is IO_OBJECT_NULL when Guard fails.
    root = Acquire(View::Scan()->Root());
    return kIOReturnSuccess;
  });
  return root;
}

kern_return_t IORegistryEntryGetChildIterator(io_registry_entry_t entry, const char* plane,
                                              io_iterator_t* iterator) {
  if (!iterator) return kIOReturnBadArgument;
  *iterator = IO_OBJECT_NULL;
  auto e = LookupAs<Entry>(entry);
  Plane p;
  if (!e || !PlaneNamed(plane, p)) return kIOReturnBadArgument;
  return Guard([&] {
    auto it = std::make_shared<Iterator>();
    // The children are copied into the iterator now, so later changes in the registry do not reach
    // it.
    for (auto& child : e->Children(p)) it->Push(std::move(child));
    *iterator = Acquire(it);
    return kIOReturnSuccess;
  });
}

kern_return_t IORegistryEntryGetName(io_registry_entry_t entry, io_name_t name) {
  auto e = LookupAs<Entry>(entry);
  if (!e) return kIOReturnBadArgument;
  // No plane check here, unlike IORegistryEntryGetNameInPlane, which reports NotFound for an entry
  // outside the plane.
  return CopyName(e->Rec().name, name, sizeof(io_name_t));
}

kern_return_t IORegistryEntryGetNameInPlane(io_registry_entry_t entry, const char* plane,
                                            io_name_t name) {
  auto e = LookupAs<Entry>(entry);
  Plane p;
  if (!e || !PlaneNamed(plane, p)) return kIOReturnBadArgument;
  if (!e->InPlane(p)) return kIOReturnNotFound;
  return CopyName(e->Rec().name, name, sizeof(io_name_t));
}

kern_return_t IORegistryEntryGetPath(io_registry_entry_t entry, const char* plane,
                                     io_string_t path) {
  auto e = LookupAs<Entry>(entry);
  Plane p;
  if (!e || !path || !PlaneNamed(plane, p)) return kIOReturnBadArgument;
  if (!e->InPlane(p)) return kIOReturnNotFound;
  return Guard([&] {
    std::string text = e->Path(p);
    // A path too long for io_string_t is refused rather than truncated.
    if (text.size() >= sizeof(io_string_t)) return kIOReturnBadArgument;
    return CopyName(text, path, sizeof(io_string_t));
  });
}

kern_return_t IORegistryEntryCreateCFProperties(io_registry_entry_t entry,
                                                CFMutableDictionaryRef* properties, CFAllocatorRef,
                                                IOOptionBits) {
  if (!properties) return kIOReturnBadArgument;
  *properties = nullptr;
  auto e = LookupAs<Entry>(entry);
  if (!e) return kIOReturnBadArgument;
  *properties = CFDictionaryCreateMutableCopy(nullptr, 0, e->Rec().properties);
  return *properties ? kIOReturnSuccess : kIOReturnNoMemory;
}

CFTypeRef IORegistryEntryCreateCFProperty(io_registry_entry_t entry, CFStringRef key,
                                          CFAllocatorRef, IOOptionBits) {
  auto e = LookupAs<Entry>(entry);
  if (!e || !key) return nullptr;
  const void* v = CFDictionaryGetValue(e->Rec().properties, key);
  return v ? CFRetain(v) : nullptr;
}

CFTypeRef IORegistryEntrySearchCFProperty(io_registry_entry_t entry, const char* plane,
                                          CFStringRef key, CFAllocatorRef, IOOptionBits options) {
  auto e = LookupAs<Entry>(entry);
  Plane p;
  if (!e || !key || !PlaneNamed(plane, p)) return nullptr;
  CFTypeRef found = nullptr;
  Guard([&] {
    // Without the recursive bit only the entry itself is searched. With it, the parents bit climbs
    // via SearchAbove; otherwise SearchBelow descends.
    if (!(options & kIORegistryIterateRecursively)) {
      const void* v = CFDictionaryGetValue(e->Rec().properties, key);
      found = v ? CFRetain(v) : nullptr;
    } else if (options & kIORegistryIterateParents) {
      found = e->SearchAbove(p, key);
    } else {
      found = SearchBelow(*e, p, key, 0);
    }
    return kIOReturnSuccess;
  });
  return found;
}

}  // extern "C"
