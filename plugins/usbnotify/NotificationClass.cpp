// MacUSBNotificationKWX: an object that watches for USB devices of one vendor and product (0
// for any) and raises DeviceAdded for each one present or plugged in and DeviceRemoved for each
// one that goes, from the main run loop.  Only the events that the host's subclass implements
// are registered with the I/O Kit.
#include <IOKit/IOKitLib.h>

#include <cstddef>
#include <cstring>
#include <iterator>

#include "CFToHost.h"
#include "DeviceQueries.h"
#include "HostCallbacks.h"
#include "HostStrings.h"
#include "PluginMain.h"

namespace {

struct NotificationData {
  int32_t LastError;  // the I/O Kit's answer when the constructor asked for the master port
  io_iterator_t firstMatch;
  io_iterator_t terminate;
  IONotificationPortRef port;
  uint8_t newDevice;  // false while the constructor reports the devices already there
};

// The event handler as the host hands it out: (object, properties, NewDevice, ClassName,
// DeviceName, DeviceHandle).
using DeviceEvent = void (*)(REALobjectStruct, REALobjectStruct, bool, REALstringStruct,
                             REALstringStruct, int32_t);

extern REALclassDefinition IOUSBNotificationClass;
extern REALevent Events[];

NotificationData* Data(REALobjectStruct self) {
  return reinterpret_cast<NotificationData*>(reinterpret_cast<char*>(self) +
                                             IOUSBNotificationClass.dataOffset);
}

bool HasHandler(REALobjectStruct self, const REALevent& event) {
  return REALGetEventInstance(self, EventWord(event)) != nullptr;
}

REALstringStruct AsciiText(const char* text) {
  return REALBuildUnicodeString(text, int64_t(std::strlen(text)), kREALEncodingASCII);
}

REALobjectStruct PropertiesOf(io_service_t service) {
  CFMutableDictionaryRef cf = nullptr;
  if (IORegistryEntryCreateCFProperties(service, &cf, kCFAllocatorDefault, 0) != KERN_SUCCESS ||
      !cf)
    return nullptr;
  REALobjectStruct dict = REALnewInstance("Dictionary");
  if (dict) {
    CFDictionaryApplyFunction(cf, MyCFDictionaryApplierFunction, dict);
    LastDictionary = nullptr;
  }
  CFRelease(cf);
  return dict;
}

// Raises the event once for every service the iterator holds.  The service handle is released
// after the event, so a handler that wants to keep it must Retain it.
void RaiseForEach(REALobjectStruct self, io_iterator_t iterator, const REALevent& event) {
  for (io_service_t service; (service = IOIteratorNext(iterator)) != IO_OBJECT_NULL;) {
    REALobjectStruct properties = PropertiesOf(service);
    if (auto handler =
            reinterpret_cast<DeviceEvent>(REALGetEventInstance(self, EventWord(event)))) {
      io_name_t className = {}, deviceName = {};
      IOObjectGetClass(service, className);
      IORegistryEntryGetName(service, deviceName);
      REALstringStruct cls = AsciiText(className);
      REALstringStruct name = AsciiText(deviceName);
      handler(self, properties, Data(self)->newDevice != 0, cls, name, int32_t(service));
      if (cls) REALUnlockString(cls);
      if (name) REALUnlockString(name);
    }
    IOObjectRelease(service);
    if (properties) REALUnlockObject(properties);
  }
}

void DeviceAdded(void* refcon, io_iterator_t iterator) {
  RaiseForEach(static_cast<REALobjectStruct>(refcon), iterator, Events[0]);
}

void DeviceRemoved(void* refcon, io_iterator_t iterator) {
  RaiseForEach(static_cast<REALobjectStruct>(refcon), iterator, Events[1]);
}

void SetNumber(CFMutableDictionaryRef dict, CFStringRef key, int32_t value) {
  CFNumberRef n = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &value);
  if (!n) return;
  CFDictionarySetValue(dict, key, n);
  CFRelease(n);
}

void IOUSBNotificationConstructor(REALobjectStruct self, int32_t vendor, int32_t product) {
  mach_port_t master = MACH_PORT_NULL;
  Data(self)->LastError = IOMasterPort(MACH_PORT_NULL, &master);
  if (Data(self)->LastError != KERN_SUCCESS) return;

  if (CFMutableDictionaryRef matching = IOServiceMatching("IOUSBDevice")) {
    // A zero id is left out of the match: the defaults watch every USB device.
    if (vendor != 0) SetNumber(matching, CFSTR("idVendor"), vendor);
    if (product != 0) SetNumber(matching, CFSTR("idProduct"), product);
    Data(self)->port = IONotificationPortCreate(master);
    if (IONotificationPortRef port = Data(self)->port) {
      CFRunLoopAddSource(CFRunLoopGetMain(), IONotificationPortGetRunLoopSource(port),
                         kCFRunLoopCommonModes);
      if (HasHandler(self, Events[0])) {
        CFRetain(matching);  // the registration consumes one reference
        IOServiceAddMatchingNotification(port, kIOFirstMatchNotification, matching, DeviceAdded,
                                         self, &Data(self)->firstMatch);
        DeviceAdded(self, Data(self)->firstMatch);  // reports what is there, arms the rest
      }
      if (HasHandler(self, Events[1])) {
        CFRetain(matching);
        IOServiceAddMatchingNotification(port, kIOTerminatedNotification, matching, DeviceRemoved,
                                         self, &Data(self)->terminate);
        DeviceRemoved(self, Data(self)->terminate);
      }
      Data(self)->newDevice = 1;
    }
    CFRelease(matching);
  }
  mach_port_deallocate(mach_task_self(), master);
}

void IOUSBNotificationDestructor(REALobjectStruct self) {
  NotificationData* d = Data(self);
  if (d->port) {
    IONotificationPortDestroy(d->port);  // its run-loop source goes with it
    d->port = nullptr;
  }
  if (d->firstMatch) {
    IOObjectRelease(d->firstMatch);
    d->firstMatch = IO_OBJECT_NULL;
  }
  if (d->terminate) {
    IOObjectRelease(d->terminate);
    d->terminate = IO_OBJECT_NULL;
  }
}

void ReleaseHandle(int32_t deviceHandle) {
  if (deviceHandle != 0) IOObjectRelease(io_object_t(deviceHandle));
}

void RetainHandle(int32_t deviceHandle) {
  if (deviceHandle != 0) IOObjectRetain(io_object_t(deviceHandle));
}

REALproperty IOUSBNotificationProperties[] = {
    {nullptr,
     "LastError",
     "Integer",
     6,
     kREALDirectAccess,
     kREALDirectAccess,
     offsetof(NotificationData, LastError),
     {}},
};

REALmethodDefinition IOUSBNotificationMethods[] = {
    {REALfunction(&IOUSBNotificationConstructor),
     nullptr,
     "Constructor(vendor as integer = 0, product as integer = 0)",
     4,
     {}},
};

REALmethodDefinition SharedMethods[] = {
    {REALfunction(&ReleaseHandle), nullptr, "Release(DeviceHandle as integer)", 4, {}},
    {REALfunction(&RetainHandle), nullptr, "Retain(DeviceHandle as integer)", 4, {}},
    {REALfunction(&GetBSDName), nullptr, "QueryBSDName(DeviceHandle as integer) as string", 4, {}},
    {REALfunction(&GetUSBDeviceInfo),
     nullptr,
     "GetUSBDeviceInfo(DeviceHandle as integer, byref Vendor as string, byref Product as string, "
     "byref SerialNumber as string, byref Revision as integer) as boolean",
     4,
     {}},
};

REALevent Events[] = {
    {"DeviceAdded(properties as dictionary, NewDevice as boolean, ClassName as string, "
     "DeviceName as string, DeviceHandle as integer)",
     0,
     {}},
    {"DeviceRemoved(properties as dictionary, NewDevice as boolean, ClassName as string, "
     "DeviceName as string, DeviceHandle as integer)",
     0,
     {}},
};

// The host writes the instance-data offset and the event words into the record; the entry
// point writes the negotiated interface version over the 13.
REALclassDefinition IOUSBNotificationClass = {
    .version = 13,
    .name = "MacUSBNotificationKWX",
    .superName = nullptr,
    .dataSize = sizeof(NotificationData),
    .dataOffset = 0,
    .constructor = nullptr,
    .destructor = IOUSBNotificationDestructor,
    .properties = IOUSBNotificationProperties,
    .propertyCount = std::size(IOUSBNotificationProperties),
    .methods = IOUSBNotificationMethods,
    .methodCount = std::size(IOUSBNotificationMethods),
    .events = Events,
    .eventCount = std::size(Events),
    .list52 = nullptr,
    .list52Count = 0,
    .pointer60 = nullptr,
    .list64 = nullptr,
    .list64Count = 0,
    .constants = nullptr,
    .constantCount = 0,
    .flags = 4,
    .sharedProperties = nullptr,
    .sharedPropertyCount = 0,
    .sharedMethods = SharedMethods,
    .sharedMethodCount = std::size(SharedMethods),
    .reserved = {},
};

}  // namespace

REAL_PLUGIN_MAIN(IOUSBNotificationClass)
