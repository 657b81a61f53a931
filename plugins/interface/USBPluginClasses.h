// The two USB plug-in classes as the program and the plug-ins both compile them.  One list per
// class: its members (the declaration the plug-in registers, the C function type that the
// plug-in defines and the program calls through), its properties with their types, and its
// events.  The plug-ins build their class records from these lists, the program's binding its
// table of entry points and its property accessors, and the tests their calls, so that a
// declaration or a parameter type that differs between them does not compile.
//
// Every object or string a member returns carries one reference for the caller.
#pragma once

#include <cstddef>
#include <cstdint>

#include "PluginInterface.h"

// --- property types ----------------------------------------------------------------------------

enum class REALPropertyType { kInteger, kString, kDictionary };

// The type name the host reads in a property record, and the field's C type in the instance
// data, by property type.
template <REALPropertyType>
struct REALPropertyField;
template <>
struct REALPropertyField<REALPropertyType::kInteger> {
  using Type = int32_t;
  static constexpr const char* kTypeName = "Integer";
};
template <>
struct REALPropertyField<REALPropertyType::kString> {
  using Type = REALstringStruct;
  static constexpr const char* kTypeName = "String";
};
template <>
struct REALPropertyField<REALPropertyType::kDictionary> {
  using Type = REALobjectStruct;
  static constexpr const char* kTypeName = "Dictionary";
};

// --- the lists -----------------------------------------------------------------------------------
// Members:    X(C, member, declaration, result, (parameters)); "__init" and "__exit" stand for the
//             class's constructor and destructor, which the host runs on each object.
// Properties: X(C, name, type, registry key that fills it or nullptr), in record order.
// Events:     X(C, event, declaration, result, (parameters)), in record order.

#define MAC_USB_DEVICE_KWX_MEMBERS(X, C)                                                \
  X(C, init, "__init", void, (REALobjectStruct))                                        \
  X(C, exit, "__exit", void, (REALobjectStruct))                                        \
  X(C, children, "children as MacUSBDeviceKWX()", REALobjectStruct, (REALobjectStruct)) \
  X(C, Constructor, "Constructor", void, (REALobjectStruct))                            \
  X(C, root, "root as MacUSBDeviceKWX", REALobjectStruct, ())

#define MAC_USB_DEVICE_KWX_PROPERTIES(X, C)               \
  X(C, Name, String, nullptr)                             \
  X(C, Path, String, nullptr)                             \
  X(C, ClassName, String, nullptr)                        \
  X(C, VendorName, String, "USB Vendor Name")             \
  X(C, ProductName, String, "USB Product Name")           \
  X(C, SerialNumber, String, "USB Serial Number")         \
  X(C, DeviceSpeed, Integer, "Device Speed")              \
  X(C, VendorID, Integer, "idVendor")                     \
  X(C, ProductID, Integer, "idProduct")                   \
  X(C, NumEndpoints, Integer, "bNumEndpoints")            \
  X(C, DeviceClass, Integer, "bDeviceClass")              \
  X(C, DeviceSubClass, Integer, "bDeviceSubClass")        \
  X(C, DeviceProtocol, Integer, "bDeviceProtocol")        \
  X(C, DeviceMaxPacketSize, Integer, "bMaxPacketSize0")   \
  X(C, DeviceReleaseNumber, Integer, "bcdDevice")         \
  X(C, DeviceNumConfigs, Integer, "bNumConfigurations")   \
  X(C, Ports, Integer, "Ports")                           \
  X(C, RequestedPower, Integer, "Requested Power")        \
  X(C, BusPowerAvailable, Integer, "Bus Power Available") \
  X(C, Address, Integer, "USB Address")                   \
  X(C, ExtraPowerForPorts, Integer, "ExtraPowerForPorts") \
  X(C, Properties, Dictionary, nullptr)

#define MAC_USB_DEVICE_KWX_EVENTS(X, C)

#define MAC_USB_NOTIFICATION_KWX_MEMBERS(X, C)                                                    \
  X(C, exit, "__exit", void, (REALobjectStruct))                                                  \
  X(C, Constructor, "Constructor(vendor as integer = 0, product as integer = 0)", void,           \
    (REALobjectStruct, int32_t, int32_t))                                                         \
  X(C, Release, "Release(DeviceHandle as integer)", void, (int32_t))                              \
  X(C, Retain, "Retain(DeviceHandle as integer)", void, (int32_t))                                \
  X(C, QueryBSDName, "QueryBSDName(DeviceHandle as integer) as string", REALstringStruct,         \
    (int32_t))                                                                                    \
  X(C, GetUSBDeviceInfo,                                                                          \
    "GetUSBDeviceInfo(DeviceHandle as integer, byref Vendor as string, byref Product as string, " \
    "byref SerialNumber as string, byref Revision as integer) as boolean",                        \
    bool, (int32_t, REALstringStruct*, REALstringStruct*, REALstringStruct*, int32_t*))

#define MAC_USB_NOTIFICATION_KWX_PROPERTIES(X, C) X(C, LastError, Integer, nullptr)

// Both events: (object, properties, NewDevice, ClassName, DeviceName, DeviceHandle); the handle
// is the plug-in's and good for the call only.
#define MAC_USB_NOTIFICATION_KWX_EVENTS(X, C)                                                      \
  X(C, DeviceAdded,                                                                                \
    "DeviceAdded(properties as dictionary, NewDevice as boolean, ClassName as string, "            \
    "DeviceName as string, DeviceHandle as integer)",                                              \
    void, (REALobjectStruct, REALobjectStruct, bool, REALstringStruct, REALstringStruct, int32_t)) \
  X(C, DeviceRemoved,                                                                              \
    "DeviceRemoved(properties as dictionary, NewDevice as boolean, ClassName as string, "          \
    "DeviceName as string, DeviceHandle as integer)",                                              \
    void, (REALobjectStruct, REALobjectStruct, bool, REALstringStruct, REALstringStruct, int32_t))

// --- what the lists give ------------------------------------------------------------------------
// usbplugin::C::Member::m and usbplugin::C::Row<m>: Function, kDeclaration and kSignature (the
// class name, ".", the declaration: what the program looks the entry up by); likewise
// C::Event::e and C::EventRow<e>; C::kProperties, one descriptor per property in record order.

struct REALPropertyDescriptor {
  const char* name;
  REALPropertyType type;
  const char* registryKey;
};

#define USB_PLUGIN_ENUMERATOR(C, name, ...) name,
#define USB_PLUGIN_COUNT(...) +1
#define USB_PLUGIN_PROPERTY_DESCRIPTOR(C, name, type, key) {#name, REALPropertyType::k##type, key},
#define USB_PLUGIN_ROW(C, RowTemplate, Enum, name, declaration, result, parameters) \
  template <>                                                                       \
  struct C::RowTemplate<C::Enum::name> {                                            \
    using Function = result(*) parameters;                                          \
    static constexpr const char* kDeclaration = declaration;                        \
    static constexpr const char* kSignature = #C "." declaration;                   \
  };
#define USB_PLUGIN_MEMBER_ROW(C, ...) USB_PLUGIN_ROW(C, Row, Member, __VA_ARGS__)
#define USB_PLUGIN_EVENT_ROW(C, ...) USB_PLUGIN_ROW(C, EventRow, Event, __VA_ARGS__)

#define USB_PLUGIN_CLASS(C, MEMBERS, PROPERTIES, EVENTS)                   \
  struct C {                                                               \
    static constexpr const char* kName = #C;                               \
    enum class Member : size_t { MEMBERS(USB_PLUGIN_ENUMERATOR, C) };      \
    static constexpr size_t kMemberCount = 0 MEMBERS(USB_PLUGIN_COUNT, C); \
    template <Member>                                                      \
    struct Row;                                                            \
    enum class Event : size_t { EVENTS(USB_PLUGIN_ENUMERATOR, C) };        \
    static constexpr size_t kEventCount = 0 EVENTS(USB_PLUGIN_COUNT, C);   \
    template <Event>                                                       \
    struct EventRow;                                                       \
    static constexpr REALPropertyDescriptor kProperties[] = {              \
        PROPERTIES(USB_PLUGIN_PROPERTY_DESCRIPTOR, C)};                    \
  };                                                                       \
  MEMBERS(USB_PLUGIN_MEMBER_ROW, C)                                        \
  EVENTS(USB_PLUGIN_EVENT_ROW, C)

namespace usbplugin {
USB_PLUGIN_CLASS(MacUSBDeviceKWX, MAC_USB_DEVICE_KWX_MEMBERS, MAC_USB_DEVICE_KWX_PROPERTIES,
                 MAC_USB_DEVICE_KWX_EVENTS)
USB_PLUGIN_CLASS(MacUSBNotificationKWX, MAC_USB_NOTIFICATION_KWX_MEMBERS,
                 MAC_USB_NOTIFICATION_KWX_PROPERTIES, MAC_USB_NOTIFICATION_KWX_EVENTS)
}  // namespace usbplugin

#undef USB_PLUGIN_CLASS
#undef USB_PLUGIN_EVENT_ROW
#undef USB_PLUGIN_MEMBER_ROW
#undef USB_PLUGIN_ROW
#undef USB_PLUGIN_PROPERTY_DESCRIPTOR
#undef USB_PLUGIN_COUNT
#undef USB_PLUGIN_ENUMERATOR
