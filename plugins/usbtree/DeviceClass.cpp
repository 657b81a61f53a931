// MacUSBDeviceKWX: one node of a snapshot of the registry's "IOUSB" plane.  The shared method
// root builds a whole new tree, depth first, with each entry's name, path, class, USB numbers
// and strings and all its properties; nothing in a tree changes afterwards.
#include <IOKit/IOKitLib.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "CFToHost.h"
#include "HostCallbacks.h"
#include "HostStrings.h"
#include "PluginMain.h"

namespace {

constexpr int32_t kObjectArrayType = 4;

struct DeviceData {
  REALobjectStruct children;  // array of MacUSBDeviceKWX, the only holder of the child nodes
  REALstringStruct Name;
  REALstringStruct Path;
  REALstringStruct ClassName;
  int32_t DeviceSpeed;
  int32_t VendorID;
  int32_t ProductID;
  int32_t NumEndpoints;
  int32_t DeviceClass;
  int32_t DeviceSubClass;
  int32_t DeviceProtocol;
  int32_t DeviceMaxPacketSize;
  int32_t DeviceReleaseNumber;
  int32_t DeviceNumConfigs;
  int32_t Ports;
  int32_t RequestedPower;
  int32_t BusPowerAvailable;
  int32_t Address;
  int32_t ExtraPowerForPorts;
  REALstringStruct VendorName;
  REALstringStruct ProductName;
  REALstringStruct SerialNumber;
  REALobjectStruct Properties;
};

extern REALclassDefinition MacUSBDeviceClass;

DeviceData* Data(REALobjectStruct self) {
  return reinterpret_cast<DeviceData*>(reinterpret_cast<char*>(self) +
                                       MacUSBDeviceClass.dataOffset);
}

// The registry's numbers, in the order they are read.
const struct {
  const char* key;
  int32_t DeviceData::*field;
} kNumbers[] = {
    {"Device Speed", &DeviceData::DeviceSpeed},
    {"idVendor", &DeviceData::VendorID},
    {"idProduct", &DeviceData::ProductID},
    {"bNumEndpoints", &DeviceData::NumEndpoints},
    {"bDeviceClass", &DeviceData::DeviceClass},
    {"bDeviceSubClass", &DeviceData::DeviceSubClass},
    {"bDeviceProtocol", &DeviceData::DeviceProtocol},
    {"bMaxPacketSize0", &DeviceData::DeviceMaxPacketSize},
    {"bcdDevice", &DeviceData::DeviceReleaseNumber},
    {"bNumConfigurations", &DeviceData::DeviceNumConfigs},
    {"Ports", &DeviceData::Ports},
    {"Requested Power", &DeviceData::RequestedPower},
    {"Bus Power Available", &DeviceData::BusPowerAvailable},
    {"USB Address", &DeviceData::Address},
    {"ExtraPowerForPorts", &DeviceData::ExtraPowerForPorts},
};

const struct {
  const char* key;
  REALstringStruct DeviceData::*field;
} kStrings[] = {
    {"USB Vendor Name", &DeviceData::VendorName},
    {"USB Product Name", &DeviceData::ProductName},
    {"USB Serial Number", &DeviceData::SerialNumber},
};

const void* ValueOf(CFDictionaryRef dict, const char* key) {
  CFStringRef k = CFStringCreateWithCString(kCFAllocatorDefault, key, kCFStringEncodingUTF8);
  const void* v = k ? CFDictionaryGetValue(dict, k) : nullptr;
  if (k) CFRelease(k);
  return v;
}

// 0 for a number that is missing, of another type or not exactly a 32-bit integer.
int32_t NumberOf(CFDictionaryRef dict, const char* key) {
  const void* v = ValueOf(dict, key);
  int32_t n = 0;
  if (!v || CFGetTypeID(v) != CFNumberGetTypeID() ||
      !CFNumberGetValue(static_cast<CFNumberRef>(v), kCFNumberIntType, &n))
    return 0;
  return n;
}

REALstringStruct StringOf(CFDictionaryRef dict, const char* key) {
  const void* v = ValueOf(dict, key);
  if (!v || CFGetTypeID(v) != CFStringGetTypeID()) return nullptr;
  return CFString2RBString(static_cast<CFStringRef>(v));
}

REALstringStruct Text(const char* text) {
  return REALBuildUnicodeString(text, int64_t(std::strlen(text)), kREALEncodingMacRoman);
}

void FillFromProperties(REALobjectStruct node, io_registry_entry_t entry) {
  CFMutableDictionaryRef props = nullptr;
  if (IORegistryEntryCreateCFProperties(entry, &props, kCFAllocatorDefault, 0) != KERN_SUCCESS ||
      !props)
    return;
  if (CFGetTypeID(props) == CFDictionaryGetTypeID()) {
    DeviceData* d = Data(node);
    for (const auto& n : kNumbers) d->*n.field = NumberOf(props, n.key);
    for (const auto& s : kStrings) d->*s.field = StringOf(props, s.key);
    d->Properties = REALnewInstance("Dictionary");
    if (d->Properties) {
      CFDictionaryApplyFunction(props, MyCFDictionaryApplierFunction, d->Properties);
      LastDictionary = nullptr;
    }
  }
  CFRelease(props);
}

// The node of an entry and, recursively, of everything below it; Nil when the entry has no
// child iterator or no node can be made.
REALobjectStruct NewMacUSBDeviceKWX(io_registry_entry_t entry) {
  io_iterator_t children = IO_OBJECT_NULL;
  if (IORegistryEntryGetChildIterator(entry, kIOUSBPlane, &children) != KERN_SUCCESS ||
      children == IO_OBJECT_NULL)
    return nullptr;
  REALobjectStruct node = REALnewInstance("MacUSBDeviceKWX");
  if (!node) {
    IOObjectRelease(children);
    return nullptr;
  }

  io_name_t name = {};
  if (IORegistryEntryGetNameInPlane(entry, kIOUSBPlane, name) == KERN_SUCCESS)
    Data(node)->Name = Text(name);
  io_string_t path = {};
  if (IORegistryEntryGetPath(entry, kIOUSBPlane, path) == KERN_SUCCESS)
    Data(node)->Path = Text(path);
  io_name_t className = {};
  if (IOObjectGetClass(entry, className) == KERN_SUCCESS) Data(node)->ClassName = Text(className);
  FillFromProperties(node, entry);

  int32_t next = 0;
  for (io_registry_entry_t child; (child = IOIteratorNext(children)) != IO_OBJECT_NULL;) {
    if (REALobjectStruct childNode = NewMacUSBDeviceKWX(child)) {
      REALobjectStruct array = Data(node)->children;
      if (REALArrayInsertProc insert = array ? REALInsertArrayValueObject(array) : nullptr)
        insert(array, next++, childNode);
      REALUnlockObject(childNode);  // the array is its only holder now
    }
    IOObjectRelease(child);
  }
  IOObjectRelease(children);
  return node;
}

REALobjectStruct GetDevices() {
  mach_port_t master = MACH_PORT_NULL;
  if (IOMasterPort(MACH_PORT_NULL, &master) != KERN_SUCCESS) return nullptr;
  io_registry_entry_t root = IORegistryGetRootEntry(master);
  if (root == IO_OBJECT_NULL) {
    mach_port_deallocate(mach_task_self(), master);
    return nullptr;
  }
  REALobjectStruct node = NewMacUSBDeviceKWX(root);
  IOObjectRelease(root);
  mach_port_deallocate(mach_task_self(), master);
  return node;
}

REALobjectStruct GetChildren(REALobjectStruct self) {
  REALobjectStruct children = Data(self)->children;
  if (children) REALLockObject(children);
  return children;
}

void Constructor(REALobjectStruct) {}

void MacUSBDeviceConstructor(REALobjectStruct self) {
  Data(self)->children = REALCreateArray(kObjectArrayType, -1);
}

#define FIELD(name, type)                                                                         \
  {                                                                                               \
    nullptr, #name, type, 6, kREALDirectAccess, kREALDirectAccess, offsetof(DeviceData, name), {} \
  }

REALproperty MacUSBDeviceProperties[] = {
    FIELD(Name, "String"),
    FIELD(Path, "String"),
    FIELD(ClassName, "String"),
    FIELD(VendorName, "String"),
    FIELD(ProductName, "String"),
    FIELD(SerialNumber, "String"),
    FIELD(DeviceSpeed, "Integer"),
    FIELD(VendorID, "Integer"),
    FIELD(ProductID, "Integer"),
    FIELD(NumEndpoints, "Integer"),
    FIELD(DeviceClass, "Integer"),
    FIELD(DeviceSubClass, "Integer"),
    FIELD(DeviceProtocol, "Integer"),
    FIELD(DeviceMaxPacketSize, "Integer"),
    FIELD(DeviceReleaseNumber, "Integer"),
    FIELD(DeviceNumConfigs, "Integer"),
    FIELD(Ports, "Integer"),
    FIELD(RequestedPower, "Integer"),
    FIELD(BusPowerAvailable, "Integer"),
    FIELD(Address, "Integer"),
    FIELD(ExtraPowerForPorts, "Integer"),
    FIELD(Properties, "Dictionary"),
};
#undef FIELD

// Drops what the node holds: its children and every String or Dictionary property in the table.
// Types are named, not guessed: a scalar added to the table must not be unlocked as an object.
void MacUSBDeviceDestructor(REALobjectStruct self) {
  DeviceData* d = Data(self);
  if (d->children) REALUnlockObject(d->children);
  d->children = nullptr;
  for (const REALproperty& p : MacUSBDeviceProperties) {
    void* field = reinterpret_cast<char*>(d) + p.param;
    if (std::strcmp(p.type, "String") == 0) {
      auto* s = static_cast<REALstringStruct*>(field);
      if (*s) REALUnlockString(*s);
      *s = nullptr;
    } else if (std::strcmp(p.type, "Dictionary") == 0) {
      auto* o = static_cast<REALobjectStruct*>(field);
      if (*o) REALUnlockObject(*o);
      *o = nullptr;
    }
  }
}

REALmethodDefinition MacUSBDeviceMethods[] = {
    {REALfunction(&GetChildren), nullptr, "children as MacUSBDeviceKWX()", 4, {}},
    {REALfunction(&Constructor), nullptr, "Constructor", 0x84, {}},
};

REALmethodDefinition MacUSBDeviceSharedMethods[] = {
    {REALfunction(&GetDevices), nullptr, "root as MacUSBDeviceKWX", 4, {}},
};

// The USB class and subclass codes of the first platform's USB definitions.
REALconstant Constants[] = {
    {"kUSBCompositeClass = 0", {}},
    {"kUSBCommunicationClass = 2", {}},
    {"kUSBHubClass = 9", {}},
    {"kUSBDataClass = 10", {}},
    {"kUSBPersonalHealthcareClass = 15", {}},
    {"kUSBDiagnosticClass = 220", {}},
    {"kUSBWirelessControllerClass = 224", {}},
    {"kUSBMiscellaneousClass = 239", {}},
    {"kUSBApplicationSpecificClass = 254", {}},
    {"kUSBVendorSpecificClass = 255", {}},
    {"kUSBCompositeSubClass = 0", {}},
    {"kUSBHubSubClass = 0", {}},
    {"kUSBAudioControlSubClass = 1", {}},
    {"kUSBAudioStreamingSubClass = 2", {}},
    {"kUSBMIDIStreamingSubClass = 3", {}},
    {"kUSBDFUSubClass = 1", {}},
    {"kUSBIrDABridgeSubClass = 2", {}},
    {"kUSBTestMeasurementSubClass = 3", {}},
    {"kUSBMassStorageRBCSubClass = 1", {}},
    {"kUSBMassStorageATAPISubClass = 2", {}},
    {"kUSBMassStorageQIC157SubClass = 3", {}},
    {"kUSBMassStorageUFISubClass = 4", {}},
    {"kUSBMassStorageSFF8070iSubClass = 5", {}},
    {"kUSBMassStorageSCSISubClass = 6", {}},
    {"kUSBHIDBootInterfaceSubClass = 1", {}},
    {"kUSBCommDirectLineSubClass = 1", {}},
    {"kUSBCommAbstractSubClass = 2", {}},
    {"kUSBCommTelephoneSubClass = 3", {}},
    {"kUSBCommMultiChannelSubClass = 4", {}},
    {"kUSBCommCAPISubClass = 5", {}},
    {"kUSBCommEthernetNetworkingSubClass = 6", {}},
    {"kUSBATMNetworkingSubClass = 7", {}},
    {"kUSBReprogrammableDiagnosticSubClass = 1", {}},
    {"kUSBRFControllerSubClass = 1", {}},
    {"kUSBCommonClassSubClass = 2", {}},
    {"kUSBVideoControlSubClass = 1", {}},
    {"kUSBVideoStreamingSubClass = 2", {}},
    {"kUSBVideoInterfaceCollectionSubClass = 3", {}},
};

// The host writes the instance-data offset into the record; the entry point writes the
// negotiated interface version over the 13.
REALclassDefinition MacUSBDeviceClass = {
    .version = 13,
    .name = "MacUSBDeviceKWX",
    .superName = nullptr,
    .dataSize = sizeof(DeviceData),
    .dataOffset = 0,
    .constructor = MacUSBDeviceConstructor,
    .destructor = MacUSBDeviceDestructor,
    .properties = MacUSBDeviceProperties,
    .propertyCount = std::size(MacUSBDeviceProperties),
    .methods = MacUSBDeviceMethods,
    .methodCount = std::size(MacUSBDeviceMethods),
    .events = nullptr,
    .eventCount = 0,
    .list52 = nullptr,
    .list52Count = 0,
    .pointer60 = nullptr,
    .list64 = nullptr,
    .list64Count = 0,
    .constants = Constants,
    .constantCount = std::size(Constants),
    .flags = 4,
    .sharedProperties = nullptr,
    .sharedPropertyCount = 0,
    .sharedMethods = MacUSBDeviceSharedMethods,
    .sharedMethodCount = std::size(MacUSBDeviceSharedMethods),
    .reserved = {},
};

}  // namespace

REAL_PLUGIN_MAIN(MacUSBDeviceClass)
