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

// The events as the plug-in raises them: handles that belong to the plug-in for the call.
template <void (*Handler)(rt::Object&, rt::Dictionary*, bool, const String&, const String&,
                          int32_t)>
void FromPlugin(REALobjectOpaque* sender, REALobjectOpaque* properties, bool newDevice,
                REALstringOpaque* className, REALstringOpaque* deviceName, int32_t handle) {
  rt::Object* self = rt::FromHandle(sender);
  if (!self) return;
  Handler(*self, dynamic_cast<rt::Dictionary*>(rt::FromHandle(properties)), newDevice,
          rt::HostStringText(rt::FromHandle(className)),
          rt::HostStringText(rt::FromHandle(deviceName)), handle);
}

}  // namespace

void MyMacUSBNotificationKWX::RegisterClass() {
  rt::RegisterPluginSubclass(
      kClassName, MacUSBNotificationKWX::kClassName,
      {{"DeviceAdded", rt::GuardedHandler<&FromPlugin<&Event_DeviceAdded>>::Function()},
       {"DeviceRemoved", rt::GuardedHandler<&FromPlugin<&Event_DeviceRemoved>>::Function()}});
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
