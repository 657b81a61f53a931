#include "app/PluginBinding.h"

#include "app/Startup.h"
#include "runtime/PluginClasses.h"

namespace {

// A program-wide reference to the table, which the runtime owns for the life of the process.
rt::PluginEntrypointsTable* gPluginEntrypoints = nullptr;

rt::PluginFunction Entry(PluginEntry k) {
  return gPluginEntrypoints ? (*gPluginEntrypoints)[k] : nullptr;
}

void CallProcedure(PluginEntry k, auto... args) {
  if (rt::PluginFunction entry = Entry(k)) rt::CallPluginEntry<void>(entry, args...);
}

// An object handle that a plug-in function returned, with the reference it carries.
rt::Ref<rt::Object> Adopted(REALobjectOpaque* handle) {
  return rt::Ref<rt::Object>::Adopt(rt::FromHandle(handle));
}

REALstringOpaque* NewStringHandle(const String& text) {
  return text.empty() ? nullptr : rt::Handle(rt::HostString::FromUtf8(text).Detach());
}

// The text of a byref string slot, taking over the reference the slot holds.
String TakeText(REALstringOpaque*& slot) {
  rt::HostString* s = rt::FromHandle(slot);
  slot = nullptr;
  String text = rt::HostStringText(s);
  if (s) s->Release();
  return text;
}

}  // namespace

const char* const kPluginSignatures[kPluginEntryCount] = {
    "MacUSBDeviceKWX.__init",
    "MacUSBDeviceKWX.__exit",
    "MacUSBDeviceKWX.children as MacUSBDeviceKWX()",
    "MacUSBDeviceKWX.Constructor",
    "MacUSBDeviceKWX.root as MacUSBDeviceKWX",
    "MacUSBNotificationKWX.__exit",
    "MacUSBNotificationKWX.Constructor(vendor as integer = 0, product as integer = 0)",
    "MacUSBNotificationKWX.Release(DeviceHandle as integer)",
    "MacUSBNotificationKWX.Retain(DeviceHandle as integer)",
    "MacUSBNotificationKWX.QueryBSDName(DeviceHandle as integer) as string",
    "MacUSBNotificationKWX.GetUSBDeviceInfo(DeviceHandle as integer, byref Vendor as string, "
    "byref Product as string, byref SerialNumber as string, byref Revision as integer) as "
    "boolean",
};

const rt::PluginEntrypointsTable* PluginEntrypoints() { return gPluginEntrypoints; }

// The framework's own controls and services are built in, so none of its plug-ins is loaded
// and the table holds only the USB plug-ins' entries.  Every load is attempted and no result
// is looked at: a missing plug-in leaves its entries empty.
void InitPluginEntrypoints() {
  rt::RuntimeLoadPlugin("usbtree.dylib");
  rt::RuntimeLoadPlugin("usbnotify.dylib");
  gPluginEntrypoints = &rt::RuntimeAllocatePluginEntrypointsTable(kPluginEntryCount);
  for (size_t k = 0; k < kPluginEntryCount; ++k)
    (*gPluginEntrypoints)[k] = rt::RuntimeLookupPluginEntrypoint(kPluginSignatures[k]);
}

template <class T>
T PluginProperty<T>::Get(rt::Object* object) {
  if constexpr (std::is_same_v<T, int32_t>)
    return rt::intGetter(object, getter_.Offset());
  else if constexpr (std::is_same_v<T, String>)
    return rt::stringGetter(object, getter_.Offset());
  else
    return rt::objGetter(object, getter_.Offset());
}

template <class T>
void PluginProperty<T>::Set(rt::Object* object, const T& value) {
  if constexpr (std::is_same_v<T, int32_t>)
    rt::intSetter(object, setter_.Offset(), value);
  else if constexpr (std::is_same_v<T, String>)
    rt::stringSetter(object, setter_.Offset(), value);
  else
    rt::objSetter(object, setter_.Offset(), value);
}

template class PluginProperty<int32_t>;
template class PluginProperty<String>;
template class PluginProperty<rt::Ref<rt::Object>>;

// --- MacUSBDeviceKWX ---

rt::Ref<rt::Object> MacUSBDeviceKWX::root() {
  rt::PluginFunction entry = Entry(kMacUSBDeviceKWX_root);
  if (!entry) return nullptr;
  return rt::PluginCall(
      [&] { return Adopted(reinterpret_cast<REALobjectOpaque* (*)()>(entry)()); });
}

rt::Ref<rt::ObjectArray> MacUSBDeviceKWX::children(rt::Object& self) {
  rt::PluginFunction entry = Entry(kMacUSBDeviceKWX_children);
  if (!entry) return nullptr;
  rt::Ref<rt::Object> self_ = rt::Ref<rt::Object>::Borrow(&self);  // held for the call
  auto fn = reinterpret_cast<REALobjectOpaque* (*)(REALobjectOpaque*)>(entry);
  return rt::Cast<rt::ObjectArray>(rt::PluginCall([&] { return Adopted(fn(rt::Handle(&self))); }));
}

void MacUSBDeviceKWX::Constructor(rt::Object& self) {
  rt::Ref<rt::Object> held = rt::Ref<rt::Object>::Borrow(&self);
  CallProcedure(kMacUSBDeviceKWX_Constructor, rt::Handle(&self));
}

#define PROPERTY(type, name) \
  PluginProperty<type> MacUSBDeviceKWX::name { kClassName, #name }
PROPERTY(String, Name);
PROPERTY(String, Path);
PROPERTY(String, ClassName);
PROPERTY(String, VendorName);
PROPERTY(String, ProductName);
PROPERTY(String, SerialNumber);
PROPERTY(int32_t, DeviceSpeed);
PROPERTY(int32_t, VendorID);
PROPERTY(int32_t, ProductID);
PROPERTY(int32_t, NumEndpoints);
PROPERTY(int32_t, DeviceClass);
PROPERTY(int32_t, DeviceSubClass);
PROPERTY(int32_t, DeviceProtocol);
PROPERTY(int32_t, DeviceMaxPacketSize);
PROPERTY(int32_t, DeviceReleaseNumber);
PROPERTY(int32_t, DeviceNumConfigs);
PROPERTY(int32_t, Ports);
PROPERTY(int32_t, RequestedPower);
PROPERTY(int32_t, BusPowerAvailable);
PROPERTY(int32_t, Address);
PROPERTY(int32_t, ExtraPowerForPorts);
PROPERTY(rt::Ref<rt::Object>, Properties);
#undef PROPERTY

// --- MacUSBNotificationKWX ---

PluginProperty<int32_t> MacUSBNotificationKWX::LastError{kClassName, "LastError"};

void MacUSBNotificationKWX::Constructor(rt::Object& self, int32_t vendor, int32_t product) {
  rt::Ref<rt::Object> held = rt::Ref<rt::Object>::Borrow(&self);
  CallProcedure(kMacUSBNotificationKWX_Constructor, rt::Handle(&self), vendor, product);
}

void MacUSBNotificationKWX::Release(int32_t deviceHandle) {
  CallProcedure(kMacUSBNotificationKWX_Release, deviceHandle);
}

void MacUSBNotificationKWX::Retain(int32_t deviceHandle) {
  CallProcedure(kMacUSBNotificationKWX_Retain, deviceHandle);
}

String MacUSBNotificationKWX::QueryBSDName(int32_t deviceHandle) {
  rt::PluginFunction entry = Entry(kMacUSBNotificationKWX_QueryBSDName);
  if (!entry) return {};
  auto fn = reinterpret_cast<REALstringOpaque* (*)(int32_t)>(entry);
  return rt::PluginCall([&] {
    REALstringOpaque* name = fn(deviceHandle);
    return TakeText(name);
  });
}

bool MacUSBNotificationKWX::GetUSBDeviceInfo(int32_t deviceHandle, String& vendor, String& product,
                                             String& serialNumber, int32_t& revision) {
  rt::PluginFunction entry = Entry(kMacUSBNotificationKWX_GetUSBDeviceInfo);
  if (!entry) return false;
  using Fn =
      bool (*)(int32_t, REALstringOpaque**, REALstringOpaque**, REALstringOpaque**, int32_t*);
  REALstringOpaque* slots[3] = {NewStringHandle(vendor), NewStringHandle(product),
                                NewStringHandle(serialNumber)};
  bool ok = false;
  try {
    ok = rt::PluginCall([&] {
      return reinterpret_cast<Fn>(entry)(deviceHandle, &slots[0], &slots[1], &slots[2], &revision);
    });
  } catch (...) {
    for (auto*& s : slots) TakeText(s);
    throw;
  }
  vendor = TakeText(slots[0]);
  product = TakeText(slots[1]);
  serialNumber = TakeText(slots[2]);
  return ok;
}
