// The program's binding of the USB plug-ins: the table of plug-in entry points, filled once at
// start-up with one lookup per signature, and the program's records of the plug-in classes
// MacUSBDeviceKWX and MacUSBNotificationKWX, whose members call through the table and whose
// properties are read and written at offsets resolved once per accessor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "USBPluginClasses.h"
#include "runtime/ObjectArray.h"
#include "runtime/PluginHost.h"
#include "runtime/Strings.h"

// The entry of a member in the table: each class's members in the order of its list
// (plugins/interface/USBPluginClasses.h), usbtree's class first.
constexpr size_t PluginEntryOf(usbplugin::MacUSBDeviceKWX::Member m) { return size_t(m); }
constexpr size_t PluginEntryOf(usbplugin::MacUSBNotificationKWX::Member m) {
  return usbplugin::MacUSBDeviceKWX::kMemberCount + size_t(m);
}
constexpr size_t kPluginEntryCount =
    usbplugin::MacUSBDeviceKWX::kMemberCount + usbplugin::MacUSBNotificationKWX::kMemberCount;

// The signature each entry is looked up by: the class name, ".", then the member as the
// plug-in declares it ("__init" and "__exit" for the class's constructor and destructor).
extern const char* const kPluginSignatures[kPluginEntryCount];

// The table, or null before InitPluginEntrypoints has run.
const rt::PluginEntrypointsTable* PluginEntrypoints();

// A property of a plug-in object, read and written by the host at an offset that each of the
// getter and the setter resolves on its own first use; no plug-in code runs.  T is int32_t
// (Integer), String or rt::Ref<rt::Object>.
template <class T>
class PluginProperty {
 public:
  PluginProperty(const char* className, const char* name)
      : getter_{className, name, 1}, setter_{className, name, 0} {}
  T Get(rt::Object* object);
  void Set(rt::Object* object, const T& value);

 private:
  rt::PluginPropertyAccessor getter_, setter_;
};

// The program's type of a property of each type.
template <REALPropertyType>
struct PluginPropertyValue;
template <>
struct PluginPropertyValue<REALPropertyType::kInteger> {
  using Type = int32_t;
};
template <>
struct PluginPropertyValue<REALPropertyType::kString> {
  using Type = String;
};
template <>
struct PluginPropertyValue<REALPropertyType::kDictionary> {
  using Type = rt::Ref<rt::Object>;
};
#define PLUGIN_PROPERTY(C, name, type, key) \
  static PluginProperty<PluginPropertyValue<REALPropertyType::k##type>::Type> name;

extern template class PluginProperty<int32_t>;
extern template class PluginProperty<String>;
extern template class PluginProperty<rt::Ref<rt::Object>>;

// A member of a plug-in class calls its entry with the caller's arguments, the object first.
// Like the plug-ins' own calls of host callbacks that the host does not offer, a member whose
// plug-in is not loaded does nothing and gives Nil, 0 or False.

// A node of a snapshot of the USB device tree.
struct MacUSBDeviceKWX {
  static constexpr const char* kClassName = usbplugin::MacUSBDeviceKWX::kName;
  // A new snapshot of the whole tree; the caller holds its root, and with it every node.
  static rt::Ref<rt::Object> root();
  // The node's child nodes; empty for a leaf, Nil when the node has no array.
  static rt::Ref<rt::ObjectArray> children(rt::Object& self);
  static void Constructor(rt::Object& self);

  MAC_USB_DEVICE_KWX_PROPERTIES(PLUGIN_PROPERTY, MacUSBDeviceKWX)
};

// Attach and detach notifications of USB devices; the program uses it through its subclass
// MyMacUSBNotificationKWX (link/).
struct MacUSBNotificationKWX {
  static constexpr const char* kClassName = usbplugin::MacUSBNotificationKWX::kName;
  static void Constructor(rt::Object& self, int32_t vendor = 0, int32_t product = 0);
  static void Release(int32_t deviceHandle);
  static void Retain(int32_t deviceHandle);
  static String QueryBSDName(int32_t deviceHandle);
  static bool GetUSBDeviceInfo(int32_t deviceHandle, String& vendor, String& product,
                               String& serialNumber, int32_t& revision);

  MAC_USB_NOTIFICATION_KWX_PROPERTIES(PLUGIN_PROPERTY, MacUSBNotificationKWX)
};
#undef PLUGIN_PROPERTY
