// MacUSBNotificationKWX: an object that watches for USB devices of one vendor and product (0
// for any) and raises DeviceAdded for each one present or plugged in and DeviceRemoved for each
// one that goes, from the main run loop.  Only the events that the host's subclass implements
// are registered with the I/O Kit.
#include <IOKit/IOKitLib.h>

#include <cstddef>
#include <cstring>
#include <iterator>
#include <utility>

#include "CFToHost.h"
#include "ClassRecord.h"
#include "DeviceQueries.h"
#include "HostCallbacks.h"
#include "HostStrings.h"
#include "PluginMain.h"
#include "tde/Handles.h"

namespace {

using Class = usbplugin::MacUSBNotificationKWX;
using Member = Class::Member;
template <Member M>
using Row = Class::Row<M>;
template <Class::Event E>
using EventRow = Class::EventRow<E>;

struct NotificationData {
  int32_t LastError;  // the I/O Kit's answer when the constructor asked for the master port
  io_iterator_t firstMatch;
  io_iterator_t terminate;
  IONotificationPortRef port;
  uint8_t newDevice;  // false while the constructor reports the devices already there
};

extern REALclassDefinition IOUSBNotificationClass;
extern REALevent Events[];

NotificationData* Data(REALobjectStruct self) {
  return reinterpret_cast<NotificationData*>(reinterpret_cast<char*>(self) +
                                             IOUSBNotificationClass.dataOffset);
}

// The handler of the host's subclass for the event, or null when it has none.
template <Class::Event E>
typename EventRow<E>::Function HandlerOf(REALobjectStruct self) {
  return reinterpret_cast<typename EventRow<E>::Function>(
      REALGetEventInstance(self, EventWord(Events[size_t(E)])));
}

HostString AsciiText(const char* text) {
  return REALBuildUnicodeString(text, int64_t(std::strlen(text)), kREALEncodingASCII);
}

HostObject PropertiesOf(io_service_t service) {
  tde::CFRef<CFMutableDictionaryRef> cf;
  if (IORegistryEntryCreateCFProperties(service, cf.Out(), kCFAllocatorDefault, 0) !=
          KERN_SUCCESS ||
      !cf)
    return {};
  return ConvertDictionary(cf.get());
}

// Raises the event once for every service the iterator holds.  The service handle is released
// after the event, so a handler that wants to keep it must Retain it.
template <Class::Event E>
void RaiseForEach(void* refcon, io_iterator_t iterator) {
  auto self = static_cast<REALobjectStruct>(refcon);
  for (tde::IOObjectRef service; service.Reset(IOIteratorNext(iterator)), service;) {
    HostObject properties = PropertiesOf(service.get());
    if (auto handler = HandlerOf<E>(self)) {
      io_name_t className = {}, deviceName = {};
      IOObjectGetClass(service.get(), className);
      IORegistryEntryGetName(service.get(), deviceName);
      HostString cls = AsciiText(className);
      HostString name = AsciiText(deviceName);
      handler(self, properties.get(), Data(self)->newDevice != 0, cls.get(), name.get(),
              int32_t(service.get()));
    }
  }
}

void SetNumber(CFMutableDictionaryRef dict, CFStringRef key, int32_t value) {
  tde::CFRef<CFNumberRef> n(CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &value));
  if (n) CFDictionarySetValue(dict, key, n.get());
}

// Registers the event's notification when the host's subclass handles it, then reports what is
// there and arms the rest.  The registration consumes one reference to the matching.
template <Class::Event E>
void Watch(REALobjectStruct self, CFMutableDictionaryRef matching, const char* type,
           io_iterator_t& iterator) {
  if (!HandlerOf<E>(self)) return;
  IOServiceAddMatchingNotification(Data(self)->port, type,
                                   static_cast<CFDictionaryRef>(CFRetain(matching)),
                                   &RaiseForEach<E>, self, &iterator);
  RaiseForEach<E>(self, iterator);
}

void IOUSBNotificationConstructor(REALobjectStruct self, int32_t vendor, int32_t product) {
  tde::MachPortRef master;
  Data(self)->LastError = IOMasterPort(MACH_PORT_NULL, master.Out());
  if (Data(self)->LastError != KERN_SUCCESS) return;

  tde::CFRef<CFMutableDictionaryRef> matching(IOServiceMatching("IOUSBDevice"));
  if (!matching) return;
  // A zero id is left out of the match: the defaults watch every USB device.
  if (vendor != 0) SetNumber(matching.get(), CFSTR("idVendor"), vendor);
  if (product != 0) SetNumber(matching.get(), CFSTR("idProduct"), product);
  Data(self)->port = IONotificationPortCreate(master.get());
  if (IONotificationPortRef port = Data(self)->port) {
    CFRunLoopAddSource(CFRunLoopGetMain(), IONotificationPortGetRunLoopSource(port),
                       kCFRunLoopCommonModes);
    Watch<Class::Event::DeviceAdded>(self, matching.get(), kIOFirstMatchNotification,
                                     Data(self)->firstMatch);
    Watch<Class::Event::DeviceRemoved>(self, matching.get(), kIOTerminatedNotification,
                                       Data(self)->terminate);
    Data(self)->newDevice = 1;
  }
}

void IOUSBNotificationDestructor(REALobjectStruct self) {
  NotificationData* d = Data(self);
  if (d->port) {
    IONotificationPortDestroy(d->port);  // its run-loop source goes with it
    d->port = nullptr;
  }
  tde::IOObjectRef{std::exchange(d->firstMatch, IO_OBJECT_NULL)};
  tde::IOObjectRef{std::exchange(d->terminate, IO_OBJECT_NULL)};
}

void ReleaseHandle(int32_t deviceHandle) {
  if (deviceHandle != 0) IOObjectRelease(io_object_t(deviceHandle));
}

void RetainHandle(int32_t deviceHandle) {
  if (deviceHandle != 0) IOObjectRetain(io_object_t(deviceHandle));
}

static_assert(std::is_same_v<decltype(&IOUSBNotificationDestructor), Row<Member::exit>::Function>);

REALproperty IOUSBNotificationProperties[] = {
    MAC_USB_NOTIFICATION_KWX_PROPERTIES(PLUGIN_PROPERTY_RECORD, NotificationData)};

REALmethodDefinition IOUSBNotificationMethods[] = {
    MethodRecord<Row<Member::Constructor>>(&IOUSBNotificationConstructor),
};

REALmethodDefinition SharedMethods[] = {
    MethodRecord<Row<Member::Release>>(&ReleaseHandle),
    MethodRecord<Row<Member::Retain>>(&RetainHandle),
    MethodRecord<Row<Member::QueryBSDName>>(&GetBSDName),
    MethodRecord<Row<Member::GetUSBDeviceInfo>>(&GetUSBDeviceInfo),
};

REALevent Events[] = {
    EventRecord<EventRow<Class::Event::DeviceAdded>>(),
    EventRecord<EventRow<Class::Event::DeviceRemoved>>(),
};
static_assert(std::size(Events) == Class::kEventCount);

// The host writes the instance-data offset and the event words into the record.
REALclassDefinition IOUSBNotificationClass =
    ClassRecord(Class::kName, sizeof(NotificationData), nullptr, IOUSBNotificationDestructor,
                IOUSBNotificationProperties, IOUSBNotificationMethods, Events, {}, SharedMethods);

}  // namespace

REAL_PLUGIN_MAIN(IOUSBNotificationClass)
