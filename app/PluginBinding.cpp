#include "app/PluginBinding.h"

#include <utility>

#include "app/Startup.h"
#include "runtime/PluginClasses.h"

namespace {

using DeviceList = usbplugin::MacUSBDeviceKWX;
using NotificationList = usbplugin::MacUSBNotificationKWX;

// A program-wide reference to the table, which the runtime owns for the life of the process.
rt::PluginEntrypointsTable* gPluginEntrypoints = nullptr;

// The function of a member, typed as its list gives it; null while its plug-in is not loaded.
template <class C, typename C::Member M>
typename C::template Row<M>::Function Function() {
  rt::PluginFunction entry = gPluginEntrypoints ? (*gPluginEntrypoints)[PluginEntryOf(M)] : nullptr;
  return reinterpret_cast<typename C::template Row<M>::Function>(entry);
}

// Calls a member that gives nothing; a missing one does nothing.
template <class C, typename C::Member M, class... A>
void CallProcedure(A... args) {
  if (auto fn = Function<C, M>()) rt::PluginCall([&] { fn(args...); });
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
  auto s = rt::Ref<rt::HostString>::Adopt(rt::FromHandle(std::exchange(slot, nullptr)));
  return rt::HostStringText(s.get());
}

}  // namespace

const char* const kPluginSignatures[kPluginEntryCount] = {
#define PLUGIN_SIGNATURE(C, member, ...) \
  usbplugin::C::Row<usbplugin::C::Member::member>::kSignature,
    MAC_USB_DEVICE_KWX_MEMBERS(PLUGIN_SIGNATURE, MacUSBDeviceKWX)
        MAC_USB_NOTIFICATION_KWX_MEMBERS(PLUGIN_SIGNATURE, MacUSBNotificationKWX)
#undef PLUGIN_SIGNATURE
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
  auto fn = Function<DeviceList, DeviceList::Member::root>();
  if (!fn) return nullptr;
  return rt::PluginCall([&] { return Adopted(fn()); });
}

rt::Ref<rt::ObjectArray> MacUSBDeviceKWX::children(rt::Object& self) {
  auto fn = Function<DeviceList, DeviceList::Member::children>();
  if (!fn) return nullptr;
  rt::Ref<rt::Object> held = rt::Ref<rt::Object>::Borrow(&self);  // held for the call
  return rt::Cast<rt::ObjectArray>(rt::PluginCall([&] { return Adopted(fn(rt::Handle(&self))); }));
}

void MacUSBDeviceKWX::Constructor(rt::Object& self) {
  rt::Ref<rt::Object> held = rt::Ref<rt::Object>::Borrow(&self);
  CallProcedure<DeviceList, DeviceList::Member::Constructor>(rt::Handle(&self));
}

#define PLUGIN_PROPERTY(C, name, type, key) decltype(C::name) C::name{kClassName, #name};
MAC_USB_DEVICE_KWX_PROPERTIES(PLUGIN_PROPERTY, MacUSBDeviceKWX)

// --- MacUSBNotificationKWX ---

MAC_USB_NOTIFICATION_KWX_PROPERTIES(PLUGIN_PROPERTY, MacUSBNotificationKWX)
#undef PLUGIN_PROPERTY

void MacUSBNotificationKWX::Constructor(rt::Object& self, int32_t vendor, int32_t product) {
  rt::Ref<rt::Object> held = rt::Ref<rt::Object>::Borrow(&self);
  CallProcedure<NotificationList, NotificationList::Member::Constructor>(rt::Handle(&self), vendor,
                                                                         product);
}

void MacUSBNotificationKWX::Release(int32_t deviceHandle) {
  CallProcedure<NotificationList, NotificationList::Member::Release>(deviceHandle);
}

void MacUSBNotificationKWX::Retain(int32_t deviceHandle) {
  CallProcedure<NotificationList, NotificationList::Member::Retain>(deviceHandle);
}

String MacUSBNotificationKWX::QueryBSDName(int32_t deviceHandle) {
  auto fn = Function<NotificationList, NotificationList::Member::QueryBSDName>();
  if (!fn) return {};
  return rt::PluginCall([&] {
    REALstringOpaque* name = fn(deviceHandle);
    return TakeText(name);
  });
}

bool MacUSBNotificationKWX::GetUSBDeviceInfo(int32_t deviceHandle, String& vendor, String& product,
                                             String& serialNumber, int32_t& revision) {
  auto fn = Function<NotificationList, NotificationList::Member::GetUSBDeviceInfo>();
  if (!fn) return false;
  REALstringOpaque* slots[3] = {NewStringHandle(vendor), NewStringHandle(product),
                                NewStringHandle(serialNumber)};
  bool ok = false;
  try {
    ok = rt::PluginCall(
        [&] { return fn(deviceHandle, &slots[0], &slots[1], &slots[2], &revision); });
  } catch (...) {
    for (auto*& s : slots) TakeText(s);
    throw;
  }
  vendor = TakeText(slots[0]);
  product = TakeText(slots[1]);
  serialNumber = TakeText(slots[2]);
  return ok;
}
