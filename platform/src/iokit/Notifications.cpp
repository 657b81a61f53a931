// Notification ports: a udev monitor of USB devices whose descriptor is a run-loop source.
// Each matching notification is an iterator that collects the services that arrived or left;
// its callback runs when services are added to it after it was read to its end.  Devices are
// known by their system path from the moment a notification first saw them, so that a device
// that leaves is reported with the properties it had while it was there.
#include <libudev.h>

#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "Matching.h"
#include "Registry.h"
#include "tde/UdevHandles.h"

namespace tdeio {
namespace {

class PortImpl;

class NotificationIterator : public Iterator {
 public:
  enum class Kind { Arrival, Departure };
  NotificationIterator(Kind kind, tde::CFRef<CFDictionaryRef> matching,
                       IOServiceMatchingCallback callback, void* refcon)
      : kind_(kind), matching_(std::move(matching)), callback_(callback), refcon_(refcon) {}
  const char* ClassName() const override { return "IOUserNotification"; }

  std::shared_ptr<IOObject> Next() override {
    auto next = Iterator::Next();
    if (!next) armed_ = true;  // read to its end: the next service calls back
    return next;
  }

  // Takes the service when it matches; calls back when the iterator is armed.
  void Offer(const std::shared_ptr<Entry>& entry, Kind what) {
    if (what != kind_ || !Matches(*entry, matching_.get())) return;
    Push(entry);
    if (!armed_ || !callback_) return;
    io_object_t name = NameOf(this);
    if (!name) return;  // released: nobody to tell
    armed_ = false;
    callback_(refcon_, name);
  }

  void QueueQuietly(const std::shared_ptr<Entry>& entry) {
    if (Matches(*entry, matching_.get())) Push(entry);
  }
  Kind GetKind() const { return kind_; }

 private:
  Kind kind_;
  tde::CFRef<CFDictionaryRef> matching_;
  IOServiceMatchingCallback callback_;
  void* refcon_;
  bool armed_ = false;
};

class PortImpl : public std::enable_shared_from_this<PortImpl> {
 public:
  ~PortImpl() { Destroy(); }

  bool Open() {
    udev* u = Udev();
    if (!u) return false;
    monitor_.Reset(udev_monitor_new_from_netlink(u, "udev"));
    if (monitor_ &&
        (udev_monitor_filter_add_match_subsystem_devtype(monitor_.get(), "usb", "usb_device") < 0 ||
         udev_monitor_enable_receiving(monitor_.get()) < 0))
      monitor_.Reset();
    if (monitor_) {
      CFFileDescriptorContext ctx{0, this, nullptr, nullptr, nullptr};
      fd_ = tde::CFRef<CFFileDescriptorRef>(CFFileDescriptorCreate(
          nullptr, udev_monitor_get_fd(monitor_.get()), false, &Readable, &ctx));
      if (fd_) {
        source_ = tde::CFRef<CFRunLoopSourceRef>(
            CFFileDescriptorCreateRunLoopSource(nullptr, fd_.get(), 0));
        CFFileDescriptorEnableCallBacks(fd_.get(), kCFFileDescriptorReadCallBack);
      }
    }
    if (!source_) {
      // Without a monitor (no netlink here) the port still reports what is present; its
      // source never fires.
      CFRunLoopSourceContext ctx{};
      ctx.perform = [](void*) {};
      source_ = tde::CFRef<CFRunLoopSourceRef>(CFRunLoopSourceCreate(nullptr, 0, &ctx));
    }
    return bool(source_);
  }

  void Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (fd_) CFFileDescriptorInvalidate(fd_.get());
    fd_ = {};
    if (source_) CFRunLoopSourceInvalidate(source_.get());
    source_ = {};
    monitor_.Reset();
    notes_.clear();
    present_.clear();
  }

  CFRunLoopSourceRef Source() const { return source_.get(); }

  void Add(const std::shared_ptr<NotificationIterator>& note) {
    notes_.push_back(note);
    for (const auto& record : ScanUsbDevices()) {
      auto entry = Known(record);
      if (note->GetKind() == NotificationIterator::Kind::Arrival) note->QueueQuietly(entry);
    }
  }

 private:
  static void Readable(CFFileDescriptorRef f, CFOptionFlags, void* info) {
    auto self = static_cast<PortImpl*>(info)->shared_from_this();
    // A run-loop callback: nothing thrown in here may reach the loop.  A device that cannot be
    // read now is missed, as one the monitor lost would be.
    Guard([&] {
      self->Receive();
      return kIOReturnSuccess;
    });
    if (!self->destroyed_) CFFileDescriptorEnableCallBacks(f, kCFFileDescriptorReadCallBack);
  }

  // The entry of a device present now: the one already known under its path, or a new one.
  std::shared_ptr<Entry> Known(const RecordPtr& record) {
    auto& slot = present_[record->sysPath];
    if (!slot) slot = std::make_shared<Entry>(record, nullptr);
    return slot;
  }

  void Receive() {
    while (!destroyed_ && monitor_) {
      tde::UdevDeviceRef device(udev_monitor_receive_device(monitor_.get()));
      if (!device) break;
      udev_device* d = device.get();
      const char* action = udev_device_get_action(d);
      const char* sysPath = udev_device_get_syspath(d);
      const char* devtype = udev_device_get_devtype(d);
      std::shared_ptr<Entry> entry;
      NotificationIterator::Kind what = NotificationIterator::Kind::Arrival;
      if (action && sysPath && devtype && std::strcmp(devtype, "usb_device") == 0) {
        if (std::strcmp(action, "add") == 0 && !present_.count(sysPath)) {
          if (auto record = ReadRecord(d)) entry = Known(record);
        } else if (std::strcmp(action, "remove") == 0) {
          if (auto it = present_.find(sysPath); it != present_.end()) {
            entry = std::move(it->second);
            present_.erase(it);
            what = NotificationIterator::Kind::Departure;
          }
        }
      }
      device.Reset();
      if (entry) Tell(entry, what);
    }
  }

  void Tell(const std::shared_ptr<Entry>& entry, NotificationIterator::Kind what) {
    // A callback may end notifications, or the whole port, as it goes.
    std::vector<std::shared_ptr<NotificationIterator>> live;
    for (auto it = notes_.begin(); it != notes_.end();) {
      if (auto n = it->lock()) {
        live.push_back(std::move(n));
        ++it;
      } else {
        it = notes_.erase(it);
      }
    }
    for (auto& n : live) {
      if (destroyed_) return;
      if (NameOf(n.get())) n->Offer(entry, what);
    }
  }

  tde::UdevMonitorRef monitor_;
  tde::CFRef<CFFileDescriptorRef> fd_;
  tde::CFRef<CFRunLoopSourceRef> source_;
  bool destroyed_ = false;
  std::vector<std::weak_ptr<NotificationIterator>> notes_;
  std::map<std::string, std::shared_ptr<Entry>> present_;
};

}  // namespace
}  // namespace tdeio

struct IONotificationPort {
  std::shared_ptr<tdeio::PortImpl> impl;
};

using namespace tdeio;

extern "C" {

IONotificationPortRef IONotificationPortCreate(mach_port_t) {
  IONotificationPortRef port = nullptr;
  Guard([&] {
    auto impl = std::make_shared<PortImpl>();
    if (impl->Open()) port = new IONotificationPort{std::move(impl)};
    return kIOReturnSuccess;
  });
  return port;
}

void IONotificationPortDestroy(IONotificationPortRef notify) {
  if (!notify) return;
  notify->impl->Destroy();
  delete notify;
}

CFRunLoopSourceRef IONotificationPortGetRunLoopSource(IONotificationPortRef notify) {
  return notify ? notify->impl->Source() : nullptr;
}

kern_return_t IOServiceAddMatchingNotification(IONotificationPortRef notifyPort,
                                               const char* notificationType,
                                               CFDictionaryRef matching,
                                               IOServiceMatchingCallback callback, void* refCon,
                                               io_iterator_t* notification) {
  tde::CFRef<CFDictionaryRef> consumed(matching);  // whatever happens to the registration
  if (notification) *notification = IO_OBJECT_NULL;
  const bool known =
      notificationType && (std::strcmp(notificationType, kIOFirstMatchNotification) == 0 ||
                           std::strcmp(notificationType, kIOMatchedNotification) == 0 ||
                           std::strcmp(notificationType, kIOPublishNotification) == 0 ||
                           std::strcmp(notificationType, kIOTerminatedNotification) == 0);
  if (!notifyPort || !matching || !notification || !known)
    return notificationType && !known ? kIOReturnUnsupported : kIOReturnBadArgument;
  const auto kind = std::strcmp(notificationType, kIOTerminatedNotification) == 0
                        ? NotificationIterator::Kind::Departure
                        : NotificationIterator::Kind::Arrival;
  std::shared_ptr<NotificationIterator> note;
  kern_return_t r = Guard([&] {
    note = std::make_shared<NotificationIterator>(kind, std::move(consumed), callback, refCon);
    return kIOReturnSuccess;
  });
  if (r != kIOReturnSuccess) return r;
  return Guard([&] {
    notifyPort->impl->Add(note);
    *notification = Acquire(note);
    return kIOReturnSuccess;
  });
}

}  // extern "C"
