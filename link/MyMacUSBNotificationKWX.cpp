#include "link/MyMacUSBNotificationKWX.h"

#include "app/Main.h"
#include "app/PluginBinding.h"
#include "link/DetectionRules.h"
#include "runtime/PluginClasses.h"

namespace {

// An adapter came or went: the detection runs one timer period after the last such event,
// never inside the event itself.  The event goes to the open main window; it never opens one,
// as asking for the single instance would when the event comes while the window is closing.
void ShowDetecting() {
  auto* w = dynamic_cast<Main*>(Window::_GetImplicitWindow("Main.Main"));
  if (!w) return;
  w->Lbl_COM().SetText(remotelink::kDetecting);
  w->Lbl_COM().SetTextColor(remotelink::kBlack);
  w->USBnotificationTimer().SetMode(Timer::ModeSingle);
}

// The events as the plug-in raises them, typed by the class's list: handles that belong to the
// plug-in for the call.  A list whose events change shape leaves this without a definition.
template <class PluginEvent, auto Handler>
struct FromPlugin;
template <class ObjectHandle, class StringHandle, auto Handler>
struct FromPlugin<void (*)(ObjectHandle, ObjectHandle, bool, StringHandle, StringHandle, int32_t),
                  Handler> {
  static void Call(ObjectHandle sender, ObjectHandle properties, bool newDevice,
                   StringHandle className, StringHandle deviceName, int32_t handle) {
    rt::Object* self = rt::FromHandle(sender);
    if (!self) return;
    Handler(*self, dynamic_cast<rt::Dictionary*>(rt::FromHandle(properties)), newDevice,
            rt::HostStringText(rt::FromHandle(className)),
            rt::HostStringText(rt::FromHandle(deviceName)), handle);
  }
};

using Notification = usbplugin::MacUSBNotificationKWX;

template <Notification::Event E, auto Handler>
rt::PluginFunction EventHandler() {
  using Row = Notification::EventRow<E>;
  return rt::GuardedHandler<&FromPlugin<typename Row::Function, Handler>::Call>::Function();
}

}  // namespace

void MyMacUSBNotificationKWX::RegisterClass() {
  rt::RegisterPluginSubclass(
      kClassName, MacUSBNotificationKWX::kClassName,
      {{"DeviceAdded", EventHandler<Notification::Event::DeviceAdded, &Event_DeviceAdded>()},
       {"DeviceRemoved",
        EventHandler<Notification::Event::DeviceRemoved, &Event_DeviceRemoved>()}});
}

rt::Ref<rt::Object> MyMacUSBNotificationKWX::New(int32_t vendor, int32_t product) {
  rt::Ref<rt::Object> object = rt::NewInstanceOf(kClassName);
  if (object) MacUSBNotificationKWX::Constructor(*object, vendor, product);
  return object;
}

void MyMacUSBNotificationKWX::Event_DeviceAdded(rt::Object&, rt::Dictionary*, bool, const String&,
                                                const String&, int32_t) {
  ShowDetecting();
}

void MyMacUSBNotificationKWX::Event_DeviceRemoved(rt::Object&, rt::Dictionary*, bool, const String&,
                                                  const String&, int32_t) {
  ShowDetecting();
}
