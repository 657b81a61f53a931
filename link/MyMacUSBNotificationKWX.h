// The program's subclass of the plug-in class MacUSBNotificationKWX: its two events show that
// a remote-control adapter came or went and start the detection timer of the main window.
#pragma once

#include <cstdint>

#include "runtime/Dictionary.h"
#include "runtime/Object.h"
#include "runtime/Strings.h"

struct MyMacUSBNotificationKWX {
  static constexpr const char* kClassName = "MyMacUSBNotificationKWX";

  // Enters the class, with its superclass and its event handlers, among the classes the
  // runtime knows by name.  Start-up does it before the plug-ins are bound.
  static void RegisterClass();
  // A new object whose inherited Constructor(vendor, product) has run: the adapters already
  // attached have been reported by then.  Nil when the notification plug-in is not there.
  static rt::Ref<rt::Object> New(int32_t vendor, int32_t product);

  // Both ignore their arguments; the plug-in releases the device handle afterwards.
  static void Event_DeviceAdded(rt::Object& sender, rt::Dictionary* properties, bool NewDevice,
                                const String& ClassName, const String& DeviceName,
                                int32_t DeviceHandle);
  static void Event_DeviceRemoved(rt::Object& sender, rt::Dictionary* properties, bool NewDevice,
                                  const String& ClassName, const String& DeviceName,
                                  int32_t DeviceHandle);
};
