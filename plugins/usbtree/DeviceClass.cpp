// MacUSBDeviceKWX: one node of a snapshot of the registry's "IOUSB" plane.  The shared method
// root builds a whole new tree, depth first, with each entry's name, path, class, USB numbers
// and strings and all its properties; nothing in a tree changes afterwards.
#include <IOKit/IOKitLib.h>

#include <cstddef>
#include <cstring>
#include <iterator>
#include <utility>

#include "CFToHost.h"
#include "ClassRecord.h"
#include "HostCallbacks.h"
#include "HostStrings.h"
#include "PluginMain.h"
#include "tde/Handles.h"

namespace {

using Class = usbplugin::MacUSBDeviceKWX;
using Member = Class::Member;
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

REALproperty MacUSBDeviceProperties[] = {
    MAC_USB_DEVICE_KWX_PROPERTIES(PLUGIN_PROPERTY_RECORD, DeviceData)};
static_assert(std::size(MacUSBDeviceProperties) == std::size(Class::kProperties));

// The field of a property record in a node's instance data.
template <class T>
T& Field(DeviceData* d, const REALproperty& p) {
  return *reinterpret_cast<T*>(reinterpret_cast<char*>(d) + p.param);
}

// The value of a registry key in the entry's properties, borrowed from them.
const void* ValueOf(CFDictionaryRef dict, const char* key) {
  tde::CFRef<CFStringRef> k(
      CFStringCreateWithCString(kCFAllocatorDefault, key, kCFStringEncodingUTF8));
  return k ? CFDictionaryGetValue(dict, k.get()) : nullptr;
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

HostString StringOf(CFDictionaryRef dict, const char* key) {
  const void* v = ValueOf(dict, key);
  if (!v || CFGetTypeID(v) != CFStringGetTypeID()) return {};
  return CFString2RBString(static_cast<CFStringRef>(v));
}

HostString Text(const char* text) {
  return REALBuildUnicodeString(text, int64_t(std::strlen(text)), kREALEncodingMacRoman);
}

// Every property that a registry key fills, numbers and strings, and the whole dictionary.
void FillFromProperties(REALobjectStruct node, io_registry_entry_t entry) {
  tde::CFRef<CFMutableDictionaryRef> props;
  if (IORegistryEntryCreateCFProperties(entry, props.Out(), kCFAllocatorDefault, 0) !=
          KERN_SUCCESS ||
      !props || CFGetTypeID(props.get()) != CFDictionaryGetTypeID())
    return;
  DeviceData* d = Data(node);
  for (size_t k = 0; k < std::size(Class::kProperties); ++k) {
    const REALPropertyDescriptor& p = Class::kProperties[k];
    if (!p.registryKey) continue;
    if (p.type == REALPropertyType::kInteger)
      Field<int32_t>(d, MacUSBDeviceProperties[k]) = NumberOf(props.get(), p.registryKey);
    else if (p.type == REALPropertyType::kString)
      Field<REALstringStruct>(d, MacUSBDeviceProperties[k]) =
          StringOf(props.get(), p.registryKey).Detach();
  }
  d->Properties = ConvertDictionary(props.get()).Detach();
}

// The node of an entry and, recursively, of everything below it; Nil when the entry has no
// child iterator or no node can be made.
HostObject NewMacUSBDeviceKWX(io_registry_entry_t entry) {
  tde::IOObjectRef children;
  if (IORegistryEntryGetChildIterator(entry, kIOUSBPlane, children.Out()) != KERN_SUCCESS ||
      !children)
    return {};
  HostObject node = REALnewInstance(Class::kName);
  if (!node) return {};

  io_name_t name = {};
  if (IORegistryEntryGetNameInPlane(entry, kIOUSBPlane, name) == KERN_SUCCESS)
    Data(node.get())->Name = Text(name).Detach();
  io_string_t path = {};
  if (IORegistryEntryGetPath(entry, kIOUSBPlane, path) == KERN_SUCCESS)
    Data(node.get())->Path = Text(path).Detach();
  io_name_t className = {};
  if (IOObjectGetClass(entry, className) == KERN_SUCCESS)
    Data(node.get())->ClassName = Text(className).Detach();
  FillFromProperties(node.get(), entry);

  int32_t next = 0;
  for (tde::IOObjectRef child; child.Reset(IOIteratorNext(children.get())), child;) {
    // The array holds its own reference; the builder's goes with childNode.
    if (HostObject childNode = NewMacUSBDeviceKWX(child.get())) {
      REALobjectStruct array = Data(node.get())->children;
      if (REALArrayInsertProc insert = array ? REALInsertArrayValueObject(array) : nullptr)
        insert(array, next++, childNode.get());
    }
  }
  return node;
}

REALobjectStruct GetDevices() {
  tde::MachPortRef master;
  if (IOMasterPort(MACH_PORT_NULL, master.Out()) != KERN_SUCCESS) return nullptr;
  tde::IOObjectRef root(IORegistryGetRootEntry(master.get()));
  if (!root) return nullptr;
  return NewMacUSBDeviceKWX(root.get()).Detach();
}

REALobjectStruct GetChildren(REALobjectStruct self) {
  return HostObject::Borrow(Data(self)->children).Detach();
}

void Constructor(REALobjectStruct) {}

void MacUSBDeviceConstructor(REALobjectStruct self) {
  Data(self)->children = REALCreateArray(kObjectArrayType, -1).Detach();
}

// Drops what the node holds: its children and every String or Dictionary property.  Types
// come from the class's list: a scalar added to it is never unlocked as an object.
void MacUSBDeviceDestructor(REALobjectStruct self) {
  DeviceData* d = Data(self);
  DropReference(d->children);
  for (size_t k = 0; k < std::size(Class::kProperties); ++k) {
    const REALproperty& record = MacUSBDeviceProperties[k];
    if (Class::kProperties[k].type == REALPropertyType::kString)
      DropReference(Field<REALstringStruct>(d, record));
    else if (Class::kProperties[k].type == REALPropertyType::kDictionary)
      DropReference(Field<REALobjectStruct>(d, record));
  }
}

template <Member M>
using Row = Class::Row<M>;

static_assert(std::is_same_v<decltype(&MacUSBDeviceConstructor), Row<Member::init>::Function>);
static_assert(std::is_same_v<decltype(&MacUSBDeviceDestructor), Row<Member::exit>::Function>);

REALmethodDefinition MacUSBDeviceMethods[] = {
    MethodRecord<Row<Member::children>>(&GetChildren),
    MethodRecord<Row<Member::Constructor>>(&Constructor, 0x84),
};

REALmethodDefinition MacUSBDeviceSharedMethods[] = {
    MethodRecord<Row<Member::root>>(&GetDevices),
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

// The host writes the instance-data offset into the record.
REALclassDefinition MacUSBDeviceClass = ClassRecord(
    Class::kName, sizeof(DeviceData), MacUSBDeviceConstructor, MacUSBDeviceDestructor,
    MacUSBDeviceProperties, MacUSBDeviceMethods, {}, Constants, MacUSBDeviceSharedMethods);

}  // namespace

REAL_PLUGIN_MAIN(MacUSBDeviceClass)
