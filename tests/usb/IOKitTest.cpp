// Our IOKit layer over a umockdev testbed: the registry of a fake FTDI adapter in both planes,
// matching notifications of adapters that are there, come and go, and the user client's
// control requests on the usbfs node.
#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/IOKitLib.h>
#include <IOKit/usb/IOUSBLib.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "UsbTestSupport.h"

using tde::test::FakeAdapterBed;

namespace {

// Converts a CFString to UTF-8 through a 512-byte buffer, so one NUL plus up to 511 bytes fit; a
// null reference, a value that is not a string or a failed conversion all give the marker
// "(none)", which the tests compare against.
std::string Utf8(CFTypeRef s) {
  char buf[512] = {};
  if (!s || CFGetTypeID(s) != CFStringGetTypeID() ||
      !CFStringGetCString(static_cast<CFStringRef>(s), buf, sizeof buf, kCFStringEncodingUTF8))
    return "(none)";
  return buf;
}

// A string or number property as text; "(none)" for none.
std::string Shown(CFTypeRef v) {
  int64_t n = 0;
  if (v && CFGetTypeID(v) == CFNumberGetTypeID() &&
      CFNumberGetValue(static_cast<CFNumberRef>(v), kCFNumberSInt64Type, &n))
    return std::to_string(n);
  return Utf8(v);
}

// Returns -1 when the key is absent, is not a CFNumber or cannot be read as a 64-bit integer, so a
// check against a real value fails rather than passing on a default of zero.
int64_t Number(CFDictionaryRef d, const char* key) {
  CFStringRef k = CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8);
  const void* v = CFDictionaryGetValue(d, k);
  // The lookup key is created here, so it is released as soon as the lookup is done; the value
  // itself comes from a Get call and is not released.
  CFRelease(k);
  int64_t n = -1;
  if (!v || CFGetTypeID(v) != CFNumberGetTypeID() ||
      !CFNumberGetValue(static_cast<CFNumberRef>(v), kCFNumberSInt64Type, &n))
    return -1;
  return n;
}

std::string Text(CFDictionaryRef d, const char* key) {
  CFStringRef k = CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8);
  std::string s = Utf8(CFDictionaryGetValue(d, k));
  CFRelease(k);
  return s;
}

// Takes every remaining object from the iterator; the caller then owns one reference to each
// returned object and must release it, while the iterator itself stays with the caller.
std::vector<io_object_t> Drain(io_iterator_t it) {
  std::vector<io_object_t> out;
  for (io_object_t o; (o = IOIteratorNext(it)) != IO_OBJECT_NULL;) out.push_back(o);
  return out;
}

std::vector<io_object_t> Children(io_object_t entry, const char* plane) {
  io_iterator_t it = IO_OBJECT_NULL;
  // EXPECT rather than ASSERT, because ASSERT_* can only return from a function returning void; on
  // failure the iterator stays null and Drain yields an empty list.
  EXPECT_EQ(IORegistryEntryGetChildIterator(entry, plane, &it), KERN_SUCCESS);
  auto out = Drain(it);
  IOObjectRelease(it);
  return out;
}

std::string Name(io_object_t entry) {
  io_name_t name = {};
  IORegistryEntryGetName(entry, name);
  return name;
}

std::string Class(io_object_t o) {
  io_name_t name = {};
  IOObjectGetClass(o, name);
  return name;
}

std::string SerialOf(io_object_t service) {
  // The Create call returns a reference owned here, so it is released after its text is copied; a
  // missing property gives "(none)".
  CFTypeRef v = IORegistryEntryCreateCFProperty(service, CFSTR("USB Serial Number"), nullptr, 0);
  std::string s = Utf8(v);
  if (v) CFRelease(v);
  return s;
}

class UsbIOKit : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without the wrapper there is no testbed, so the test is skipped before any count is taken.
    if (!FakeAdapterBed::Active()) GTEST_SKIP() << "run under umockdev-wrapper";
    bed_.emplace();
    // Live IOKit handles and CF objects are counted before the test, so TearDown can require each
    // test to release everything it took.
    handles_ = TDEIOGetLiveHandleCount();
    cf_ = TDECFGetLiveCount();
  }
  void TearDown() override {
    // A skipped SetUp never took the counts, so there is nothing to compare.
    if (!bed_) return;
    EXPECT_EQ(TDEIOGetLiveHandleCount(), handles_);
    EXPECT_EQ(TDECFGetLiveCount(), cf_);
  }
  std::optional<FakeAdapterBed> bed_;
  CFIndex handles_ = 0, cf_ = 0;
};

TEST_F(UsbIOKit, TheRegistryShowsTheAdapterInBothPlanes) {
  auto adapter = bed_->AddFtdiAdapter("A1B2C3");
  mach_port_t master = MACH_PORT_NULL;
  // The master port is deallocated at the end of the test, after every entry reached through it
  // has been released.
  ASSERT_EQ(IOMasterPort(MACH_PORT_NULL, &master), KERN_SUCCESS);
  io_registry_entry_t root = IORegistryGetRootEntry(master);
  ASSERT_NE(root, IO_OBJECT_NULL);
  EXPECT_EQ(Name(root), "Root");

  auto devices = Children(root, kIOUSBPlane);
  ASSERT_EQ(devices.size(), 1u);
  io_object_t dev = devices[0];
  EXPECT_EQ(Class(dev), "IOUSBDevice");
  EXPECT_EQ(Name(dev), "FT230X Basic UART");
  EXPECT_TRUE(IOObjectConformsTo(dev, "IOUSBDevice"));
  EXPECT_FALSE(IOObjectConformsTo(dev, "IOUSBHubDevice"));
  io_string_t path = {};
  ASSERT_EQ(IORegistryEntryGetPath(dev, kIOUSBPlane, path), KERN_SUCCESS);
  // The part after '@' is the locationID 0x01100000 printed in hex without leading zeros, which
  // gives 1100000.
  EXPECT_STREQ(path, "IOUSB:/FT230X Basic UART@1100000");

  CFMutableDictionaryRef props = nullptr;
  ASSERT_EQ(IORegistryEntryCreateCFProperties(dev, &props, nullptr, 0), KERN_SUCCESS);
  struct {
    const char* key;
    int64_t value;
  } numbers[] = {{"idVendor", 0x0403}, {"idProduct", 0x6015},  {"bcdDevice", 0x1000},
                 {"USB Address", 2},   {"Device Speed", 1},    {"locationID", 0x01100000},
                 {"PortNum", 1},       {"bMaxPacketSize0", 8}, {"bNumConfigurations", 1},
                 {"iManufacturer", 1}, {"iProduct", 2},        {"iSerialNumber", 3},
                 {"bcdUSB", 0x0200},   {"bDeviceClass", 0}};
  for (const auto& n : numbers) EXPECT_EQ(Number(props, n.key), n.value) << n.key;
  // The session ID is not fixed by the testbed, so only a positive value is required.
  EXPECT_GT(Number(props, "sessionID"), 0);
  EXPECT_EQ(Text(props, "USB Serial Number"), "A1B2C3");
  EXPECT_EQ(Text(props, "USB Product Name"), "FT230X Basic UART");
  EXPECT_EQ(Text(props, "USB Vendor Name"), "FTDI");
  CFRelease(props);

  // Interfaces and ttys are services, not USB devices: only the IOService plane has them.
  EXPECT_TRUE(Children(dev, kIOUSBPlane).empty());
  auto interfaces = Children(dev, kIOServicePlane);
  ASSERT_EQ(interfaces.size(), 1u);
  EXPECT_EQ(Class(interfaces[0]), "IOUSBInterface");
  auto ttys = Children(interfaces[0], kIOServicePlane);
  ASSERT_EQ(ttys.size(), 1u);
  EXPECT_EQ(Class(ttys[0]), "IOSerialBSDClient");
  ASSERT_EQ(IORegistryEntryGetPath(ttys[0], kIOServicePlane, path), KERN_SUCCESS);
  EXPECT_STREQ(path, "IOService:/FT230X Basic UART@1100000/FT230X Basic UART@0/IOSerialBSDClient");
  // The tty has no place in the USB plane, so asking for its path there fails with
  // kIOReturnNotFound instead of giving a partial path.
  EXPECT_EQ(IORegistryEntryGetPath(ttys[0], kIOUSBPlane, path), kIOReturnNotFound);

  // The BSD name is found below the device, and not at the device itself.
  CFTypeRef bsd = IORegistryEntrySearchCFProperty(dev, kIOServicePlane, CFSTR("BSD Name"), nullptr,
                                                  kIORegistryIterateRecursively);
  EXPECT_EQ(Utf8(bsd), "ttyUSB0");
  if (bsd) CFRelease(bsd);
  // Without kIORegistryIterateRecursively only the device's own properties are searched, and it
  // has no BSD name.
  EXPECT_EQ(IORegistryEntrySearchCFProperty(dev, kIOServicePlane, CFSTR("BSD Name"), nullptr, 0),
            nullptr);
  // Upwards from the tty, the nearest entry holding the key answers: the tty itself, its
  // interface, then the device.  Downwards from the interface, the tty answers.
  struct {
    io_object_t from;
    const char* key;
    IOOptionBits options;
    std::string found;
  } searches[] = {
      {ttys[0], "BSD Name", kIORegistryIterateParents, "ttyUSB0"},
      {ttys[0], "bInterfaceClass", kIORegistryIterateParents, std::to_string(0xFF)},
      {ttys[0], "USB Interface Name", kIORegistryIterateParents, "FT230X Basic UART"},
      {ttys[0], "idVendor", kIORegistryIterateParents, std::to_string(0x0403)},
      {ttys[0], "USB Serial Number", kIORegistryIterateParents, "A1B2C3"},
      {ttys[0], "No Such Key", kIORegistryIterateParents, "(none)"},
      {interfaces[0], "BSD Name", kIORegistryIterateParents, "(none)"},
      {interfaces[0], "idProduct", kIORegistryIterateParents, std::to_string(0x6015)},
      {interfaces[0], "BSD Name", 0, "ttyUSB0"},
  };
  // Every search is recursive; the row's options add kIORegistryIterateParents to search upwards,
  // and 0 leaves it searching downwards. From the interface upwards, "BSD Name" is not found,
  // because the tty that holds it lies below the interface.
  for (const auto& s : searches) {
    // The key is created for each row and released after the search; the found value is released
    // separately, because the search returns a new reference.
    CFStringRef key = CFStringCreateWithCString(nullptr, s.key, kCFStringEncodingUTF8);
    CFTypeRef v = IORegistryEntrySearchCFProperty(s.from, kIOServicePlane, key, nullptr,
                                                  kIORegistryIterateRecursively | s.options);
    EXPECT_EQ(Shown(v), s.found) << s.key;
    if (v) CFRelease(v);
    CFRelease(key);
  }

  // An unknown plane name together with a null out-pointer is refused with kIOReturnBadArgument.
  EXPECT_EQ(IORegistryEntryGetChildIterator(dev, "IODeviceTree", nullptr), kIOReturnBadArgument);
  // The entries are released from the lowest level upwards, and the root last; then the handle
  // count in TearDown balances.
  for (io_object_t o : ttys) IOObjectRelease(o);
  for (io_object_t o : interfaces) IOObjectRelease(o);
  for (io_object_t o : devices) IOObjectRelease(o);
  IOObjectRelease(root);
  mach_port_deallocate(mach_task_self(), master);
}

TEST_F(UsbIOKit, HandlesCountUserReferences) {
  bed_->AddFtdiAdapter("A1B2C3");
  // IOServiceGetMatchingServices consumes this dictionary's reference, so it is not released here.
  CFMutableDictionaryRef m = IOServiceMatching("IOUSBDevice");
  io_iterator_t it = IO_OBJECT_NULL;
  ASSERT_EQ(IOServiceGetMatchingServices(kIOMasterPortDefault, m, &it), KERN_SUCCESS);
  io_object_t dev = IOIteratorNext(it);
  ASSERT_NE(dev, IO_OBJECT_NULL);
  // Exactly one adapter is present, so a second call ends the iteration.
  EXPECT_EQ(IOIteratorNext(it), IO_OBJECT_NULL);
  IOObjectRelease(it);
  // A retain followed by a release leaves the one reference that came from the iterator, so the
  // serial number can still be read.
  EXPECT_EQ(IOObjectRetain(dev), KERN_SUCCESS);
  EXPECT_EQ(IOObjectRelease(dev), KERN_SUCCESS);
  EXPECT_EQ(SerialOf(dev), "A1B2C3");  // still held once
  EXPECT_EQ(IOObjectRelease(dev), KERN_SUCCESS);
  // The last release frees the handle; a further release fails with KERN_INVALID_NAME.
  EXPECT_EQ(IOObjectRelease(dev), KERN_INVALID_NAME);  // the number names nothing now
  // A freed handle together with a null name buffer is refused with kIOReturnBadArgument.
  EXPECT_EQ(IOObjectGetClass(dev, nullptr), kIOReturnBadArgument);
}

// Records what a notification's callback drains, as the plug-in does.
struct Seen {
  std::vector<std::string> serials;
  // Matches the signature of IOServiceMatchingCallback; refcon is the Seen passed when the
  // notification was added. Each service is released once its serial number is recorded, so no
  // handle outlives the callback.
  static void Callback(void* refcon, io_iterator_t it) {
    auto* self = static_cast<Seen*>(refcon);
    for (io_object_t s : Drain(it)) {
      self->serials.push_back(SerialOf(s));
      IOObjectRelease(s);
    }
  }
};

TEST_F(UsbIOKit, NotificationsReportPresentArrivingAndLeavingAdapters) {
  bed_->AddFtdiAdapter("A1B2C3", 0);
  // Has the same vendor ID as the adapter but another product ID, so only the vendor-and-product
  // match below keeps it out.
  bed_->Add({"OTHER1", 1, -1, 0x0403, 0x6001});  // same vendor, another product

  IONotificationPortRef port = IONotificationPortCreate(kIOMasterPortDefault);
  ASSERT_NE(port, nullptr);
  // Notifications are delivered only by a run loop that has the port's source, so RunMainLoopUntil
  // below has to run the main loop.
  CFRunLoopAddSource(CFRunLoopGetMain(), IONotificationPortGetRunLoopSource(port),
                     kCFRunLoopCommonModes);
  CFMutableDictionaryRef m = IOServiceMatching("IOUSBDevice");
  int32_t vendor = 0x0403, product = 0x6015;
  CFNumberRef v = CFNumberCreate(nullptr, kCFNumberSInt32Type, &vendor);
  CFNumberRef p = CFNumberCreate(nullptr, kCFNumberSInt32Type, &product);
  CFDictionarySetValue(m, CFSTR("idVendor"), v);
  CFDictionarySetValue(m, CFSTR("idProduct"), p);
  // The dictionary now holds its own references to both numbers, so these can be released.
  CFRelease(v);
  CFRelease(p);

  Seen added, removed;
  io_iterator_t first = IO_OBJECT_NULL, gone = IO_OBJECT_NULL;
  // Each IOServiceAddMatchingNotification call consumes one reference to the matching dictionary,
  // and m is used twice, so one extra reference is taken first.
  CFRetain(m);
  ASSERT_EQ(IOServiceAddMatchingNotification(port, kIOFirstMatchNotification, m, Seen::Callback,
                                             &added, &first),
            KERN_SUCCESS);
  ASSERT_EQ(IOServiceAddMatchingNotification(port, kIOTerminatedNotification, m, Seen::Callback,
                                             &removed, &gone),
            KERN_SUCCESS);
  // The iterator has to be drained once before IOKit reports any further matches, so both
  // callbacks run here by hand, and the present adapter is recorded at this point.
  Seen::Callback(&added, first);  // the adapters already there; arms the notification
  Seen::Callback(&removed, gone);
  EXPECT_EQ(added.serials, std::vector<std::string>{"A1B2C3"});
  EXPECT_TRUE(removed.serials.empty());

  auto second = bed_->AddFtdiAdapter("Z9Y8X7", 2);
  // Adding the device to the testbed alone is not reported; the "add" uevent is what reaches the
  // notification port.
  bed_->Uevent(second, "add");
  ASSERT_TRUE(usbtest::RunMainLoopUntil([&] { return added.serials.size() == 2; }));
  EXPECT_EQ(added.serials.back(), "Z9Y8X7");

  // The device is gone from sysfs when the event is handled: it is reported with what it had.
  bed_->Unplug(second);
  ASSERT_TRUE(usbtest::RunMainLoopUntil([&] { return removed.serials.size() == 1; }));
  EXPECT_EQ(removed.serials[0], "Z9Y8X7");

  // Another product of the vendor never reaches the callbacks.
  auto other = bed_->Add({"OTHER2", 3, -1, 0x0403, 0x6001});
  bed_->Uevent(other, "add");
  // The predicate is never true, so this only runs the loop for 200 ms, which gives any wrong
  // event time to arrive before the count is checked.
  usbtest::RunMainLoopUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(added.serials.size(), 2u);

  // An ended notification reports nothing more.
  IOObjectRelease(first);
  auto third = bed_->AddFtdiAdapter("C3C3C3", 4);
  bed_->Uevent(third, "add");
  usbtest::RunMainLoopUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(added.serials.size(), 2u);

  IOObjectRelease(gone);
  IONotificationPortDestroy(port);
}

TEST_F(UsbIOKit, TheUserClientReadsStringsThroughUsbfs) {
  auto adapter = bed_->AddFtdiAdapter("A1B2C3");
  CFMutableDictionaryRef m = IOServiceMatching("IOUSBDevice");
  io_iterator_t it = IO_OBJECT_NULL;
  ASSERT_EQ(IOServiceGetMatchingServices(kIOMasterPortDefault, m, &it), KERN_SUCCESS);
  io_service_t dev = IOIteratorNext(it);
  IOObjectRelease(it);
  ASSERT_NE(dev, IO_OBJECT_NULL);

  IOCFPlugInInterface** plugIn = nullptr;
  SInt32 score = 0;
  // Only the device user client type is supported; asking for the generic plug-in type fails.
  EXPECT_EQ(IOCreatePlugInInterfaceForService(dev, kIOCFPlugInInterfaceID, kIOCFPlugInInterfaceID,
                                              &plugIn, &score),
            kIOReturnUnsupported);
  ASSERT_EQ(IOCreatePlugInInterfaceForService(dev, kIOUSBDeviceUserClientTypeID,
                                              kIOCFPlugInInterfaceID, &plugIn, &score),
            kIOReturnSuccess);
  IOUSBDeviceInterface182** usb = nullptr;
  // The device interface holds its own reference, which is released at the end of the test; the
  // plug-in interface is only needed to obtain it.
  ASSERT_EQ((*plugIn)->QueryInterface(plugIn, CFUUIDGetUUIDBytes(kIOUSBDeviceInterfaceID182),
                                      reinterpret_cast<LPVOID*>(&usb)),
            S_OK);
  IODestroyPlugInInterface(plugIn);
  IOObjectRelease(dev);  // the interface keeps what it needs

  UInt8 serialIndex = 0;
  UInt16 release = 0;
  EXPECT_EQ((*usb)->USBGetSerialNumberStringIndex(usb, &serialIndex), kIOReturnSuccess);
  EXPECT_EQ((*usb)->GetDeviceReleaseNumber(usb, &release), kIOReturnSuccess);
  // These come from the device descriptor and do not need a control request; index 3 matches
  // iSerialNumber in the registry.
  EXPECT_EQ(serialIndex, 3);
  EXPECT_EQ(release, 0x1000);

  UInt8 buf[128] = {};
  // A standard GET_DESCRIPTOR from device to host (bmRequestType 0x80); wValue 0x0303 is
  // descriptor type 3 (string) with index 3, wIndex 0x0409 is the language ID, and up to 128 bytes
  // go into buf.
  IOUSBDevRequest req{0x80, kUSBRqGetDescriptor, UInt16(0x0300 | serialIndex), 0x0409, 128, buf, 0};
  // umockdev's node knows no control requests of its own: the request fails, nothing is read.
  EXPECT_NE((*usb)->DeviceRequest(usb, &req), kIOReturnSuccess);
  EXPECT_EQ(req.wLenDone, 0u);
  {
    // While this object lives, the node answers the string request for index 3; leaving the block
    // removes the answer again.
    usbtest::StringDescriptors strings(*bed_, adapter, {{3, u"A1B2C3"}});
    ASSERT_EQ((*usb)->DeviceRequest(usb, &req), kIOReturnSuccess);
    // 14 bytes are 2 header bytes plus 6 UTF-16 units of 2 bytes for "A1B2C3"; the first byte
    // repeats that length.
    ASSERT_EQ(req.wLenDone, 14u);
    EXPECT_EQ(buf[0], 14);
    EXPECT_EQ(buf[1], kUSBStringDesc);
    EXPECT_EQ(buf[2], 'A');
    req.wValue = 0x0307;  // a string the device does not have
    EXPECT_EQ((*usb)->DeviceRequest(usb, &req), kIOUSBPipeStalled);
  }
  (*usb)->Release(usb);
}

}  // namespace
