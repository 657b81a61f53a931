// Owning handles of libudev objects, for the platform layer and the framework's port directory
// alike: each drops its one reference through the object's unref call.
#pragma once

#include <libudev.h>

#include "tde/UniqueHandle.h"

namespace tde {

namespace detail {
inline void Unref(udev* u) { udev_unref(u); }
inline void Unref(udev_enumerate* e) { udev_enumerate_unref(e); }
inline void Unref(udev_device* d) { udev_device_unref(d); }
inline void Unref(udev_monitor* m) { udev_monitor_unref(m); }
}  // namespace detail

template <class T>
using UdevRef = UniqueHandle<T*, static_cast<void (*)(T*)>(&detail::Unref)>;
using UdevContextRef = UdevRef<udev>;
using UdevEnumerateRef = UdevRef<udev_enumerate>;
using UdevDeviceRef = UdevRef<udev_device>;
using UdevMonitorRef = UdevRef<udev_monitor>;

}  // namespace tde
