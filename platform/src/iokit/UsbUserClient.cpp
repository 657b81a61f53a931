// The user client of a USB device in the manner of COM: the plug-in interface that
// IOCreatePlugInInterfaceForService makes, and the device interface it hands out.  The
// descriptor's string indexes and release number come from the entry's properties; control
// requests go to the device's usbfs node, opened for reading and writing for each request, so
// that nothing holds the node of a device that has gone.
#include <fcntl.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>

#include "CoreFoundation/CFNumber.h"
#include "CoreFoundation/CFString.h"
#include "IOKit/usb/IOUSBLib.h"
#include "Registry.h"
#include "tde/Handles.h"
#include "tde/UniqueFd.h"

namespace tdeio {
namespace {

// The timeout in milliseconds for each usbdevfs control transfer.
constexpr unsigned kControlTimeoutMs = 5000;

// Compares all 16 bytes of the two UUIDs.
bool SameUUID(const CFUUIDBytes& a, CFUUIDRef b) {
  CFUUIDBytes bb = CFUUIDGetUUIDBytes(b);
  return std::memcmp(&a, &bb, sizeof a) == 0;
}

// An object that callers know by the address of its first word, a pointer to its table.
template <class Table>
struct Box {
  Box(const Table* t, std::shared_ptr<Entry> d) : table(t), device(std::move(d)) {}
  const Table* table;
  // Starts at 1 for the reference handed to whoever creates the box.
  std::atomic<ULONG> refs{1};
  // Shared ownership keeps the registry entry alive for as long as any interface to it exists,
  // even after the registry drops it.
  std::shared_ptr<Entry> device;

  // A caller's self pointer is the box's own address, since the table pointer is its first member.
  static Box* Of(void* self) { return static_cast<Box*>(self); }
};

using PlugInBox = Box<IOCFPlugInInterface>;
using DeviceBox = Box<IOUSBDeviceInterface182>;

template <class B>
ULONG AddRef(void* self) {
  return ++B::Of(self)->refs;
}

template <class B>
ULONG Release(void* self) {
  // The box deletes itself on the last Release, and the count that is returned is 0 from then on.
  B* b = B::Of(self);
  ULONG left = --b->refs;
  if (left == 0) delete b;
  return left;
}

// A missing key, a value that is not a CFNumber or a failed conversion all give nothing; every
// number is read as 64 bits.
std::optional<int64_t> Property(const Entry& e, const char* key) {
  tde::CFRef<CFStringRef> k(CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8));
  const void* v = k ? CFDictionaryGetValue(e.Rec().properties.get(), k.get()) : nullptr;
  int64_t n = 0;
  if (!v || CFGetTypeID(v) != CFNumberGetTypeID() ||
      !CFNumberGetValue(static_cast<CFNumberRef>(v), kCFNumberSInt64Type, &n))
    return std::nullopt;
  return n;
}

template <class T>
IOReturn Read(void* self, const char* key, T* out) {
  if (!out) return kIOReturnBadArgument;
  auto v = Property(*DeviceBox::Of(self)->device, key);
  *out = v ? static_cast<T>(*v) : T{};
  return v ? kIOReturnSuccess : kIOReturnNotFound;
}

IOReturn FromErrno(int e) {
  switch (e) {
    case ENOENT:
    case ENODEV:
    case ESHUTDOWN:
      return kIOReturnNoDevice;
    case EACCES:
    case EPERM:
    case EROFS:
      return kIOReturnNotPermitted;
    case ETIMEDOUT:
      return kIOReturnTimeout;
    case EPIPE:
      return kIOUSBPipeStalled;
    case ENOMEM:
      return kIOReturnNoMemory;
    case ENOTTY:
      return kIOReturnUnsupported;
    default:
      return kIOReturnError;
  }
}

IOReturn DeviceRequest(void* self, IOUSBDevRequest* req) {
  if (!req) return kIOReturnBadArgument;
  // Cleared first, so that every failure path reports that no bytes were transferred.
  req->wLenDone = 0;
  if (req->wLength && !req->pData) return kIOReturnBadArgument;
  const std::string& node = DeviceBox::Of(self)->device->Rec().usbfsNode;
  // An entry with no usbfs node, whose name was rejected by UsbfsNode, cannot take requests.
  if (node.empty()) return kIOReturnNoDevice;
  // The node is opened per request, and UniqueFd closes it on every return path.
  tde::UniqueFd fd(::open(node.c_str(), O_RDWR | O_CLOEXEC));
  if (!fd) return FromErrno(errno);
  usbdevfs_ctrltransfer c{};
  c.bRequestType = req->bmRequestType;
  c.bRequest = req->bRequest;
  c.wValue = req->wValue;
  c.wIndex = req->wIndex;
  c.wLength = req->wLength;
  c.timeout = kControlTimeoutMs;
  c.data = req->pData;
  const int n = ::ioctl(fd.get(), USBDEVFS_CONTROL, &c);
  // errno is saved right after the ioctl, before anything else can change it; on success the ioctl
  // returns the number of bytes transferred.
  const int error = errno;
  if (n < 0) return FromErrno(error);
  req->wLenDone = UInt32(n);
  return kIOReturnSuccess;
}

// Declared ahead because the tables below point at these functions, and the functions point back
// at the tables.
HRESULT DeviceQueryInterface(void* self, REFIID iid, LPVOID* ppv);
HRESULT PlugInQueryInterface(void* self, REFIID iid, LPVOID* ppv);

// Positional initialisation, so the entries must follow the order of the struct's members; the
// leading null fills the reserved first slot.
const IOUSBDeviceInterface182 kDeviceTable = {
    nullptr,
    DeviceQueryInterface,
    AddRef<DeviceBox>,
    Release<DeviceBox>,
    [](void* self, UInt8* v) { return Read(self, "bDeviceClass", v); },
    [](void* self, UInt16* v) { return Read(self, "idVendor", v); },
    [](void* self, UInt16* v) { return Read(self, "idProduct", v); },
    [](void* self, UInt16* v) { return Read(self, "bcdDevice", v); },
    [](void* self, UInt32* v) { return Read(self, "locationID", v); },
    DeviceRequest,
    [](void* self, UInt8* v) { return Read(self, "iManufacturer", v); },
    [](void* self, UInt8* v) { return Read(self, "iProduct", v); },
    [](void* self, UInt8* v) { return Read(self, "iSerialNumber", v); },
};

// Members that are not listed are zero-initialised.
const IOCFPlugInInterface kPlugInTable = {
    nullptr, PlugInQueryInterface, AddRef<PlugInBox>, Release<PlugInBox>, 1, 0};

HRESULT DeviceQueryInterface(void* self, REFIID iid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // Only the 182 device interface is offered; the same box is returned with one more reference.
  if (!SameUUID(iid, kIOUSBDeviceInterfaceID182)) return E_NOINTERFACE;
  AddRef<DeviceBox>(self);
  *ppv = self;
  return S_OK;
}

HRESULT PlugInQueryInterface(void* self, REFIID iid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // Asking the plug-in for itself returns the same box with one more reference.
  if (SameUUID(iid, kIOCFPlugInInterfaceID)) {
    AddRef<PlugInBox>(self);
    *ppv = self;
    return S_OK;
  }
  if (!SameUUID(iid, kIOUSBDeviceInterfaceID182)) return E_NOINTERFACE;
  // The new device box starts at one reference, owned by the caller, and shares the entry, so it
  // outlives a plug-in destroyed before it.
  auto* d = new (std::nothrow) DeviceBox(&kDeviceTable, PlugInBox::Of(self)->device);
  if (!d) return E_OUTOFMEMORY;
  *ppv = d;
  return S_OK;
}

}  // namespace
}  // namespace tdeio

using namespace tdeio;

extern "C" {

kern_return_t IOCreatePlugInInterfaceForService(io_service_t service, CFUUIDRef pluginType,
                                                CFUUIDRef interfaceType,
                                                IOCFPlugInInterface*** theInterface,
                                                SInt32* theScore) {
  if (!theInterface) return kIOReturnBadArgument;
  *theInterface = nullptr;
  // The score is always set to 0 when given.
  if (theScore) *theScore = 0;
  auto entry = LookupAs<Entry>(service);
  if (!entry || !pluginType || !interfaceType) return kIOReturnBadArgument;
  // Only device entries, asked for the USB device user client type and the plug-in interface, get
  // a plug-in.
  if (entry->Rec().kind != Record::Kind::Device ||
      !CFEqual(pluginType, kIOUSBDeviceUserClientTypeID) ||
      !CFEqual(interfaceType, kIOCFPlugInInterfaceID))
    return kIOReturnUnsupported;
  return Guard([&] {
    // The allocation runs inside Guard, and the new box carries the one reference that
    // IODestroyPlugInInterface gives back.
    auto* box = new PlugInBox(&kPlugInTable, entry);
    *theInterface = reinterpret_cast<IOCFPlugInInterface**>(box);
    return kIOReturnSuccess;
  });
}

kern_return_t IODestroyPlugInInterface(IOCFPlugInInterface** interface) {
  if (!interface || !*interface) return kIOReturnBadArgument;
  (*interface)->Release(interface);
  return kIOReturnSuccess;
}

}  // extern "C"
