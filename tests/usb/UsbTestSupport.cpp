/*
 * Makes a umockdev testbed's usbfs node answer USB string-descriptor control requests from a map
 * of index to UTF-16 text, and runs the Core Foundation run loop until a condition holds.
 * StringDescriptors connects OnIoctl to a new ioctl handler and attaches it to the adapter's node,
 * passing its own strings_ map as the signal's user data. The destructor detaches the handler
 * before releasing it, so no request reaches the map after it is gone.
 */
#include "UsbTestSupport.h"

#include <CoreFoundation/CFRunLoop.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <umockdev.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace usbtest {
namespace {

// Returning FALSE tells umockdev this callback did not take the request; returning TRUE means the
// client has been completed here, with data or with an error.
gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
  if (umockdev_ioctl_client_get_request(client) != USBDEVFS_CONTROL) return FALSE;
  const auto& strings = *static_cast<const std::map<int, std::u16string>*>(data);
  UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
  UMockdevIoctlData* ctl =
      umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_ctrltransfer), nullptr);
  if (!ctl) return FALSE;
  guint8* raw = nullptr;
  gint rawLength = 0;
  umockdev_ioctl_data_retrieve(ctl, &raw, &rawLength);
  usbdevfs_ctrltransfer c{};
  // A short or missing argument leaves c zeroed, so it falls through to the stall answer below.
  if (raw && size_t(rawLength) >= sizeof c) std::memcpy(&c, raw, sizeof c);
  g_free(raw);  // a copy for the caller
  auto it = strings.find(c.wValue & 0xFF);
  // The standard request byte values: device-to-host (0x80), GET_DESCRIPTOR (6), descriptor type
  // string (3) in the high byte of wValue; the low byte is the string index looked up above.
  const bool stringRequest = c.bRequestType == 0x80 && c.bRequest == 6 && (c.wValue >> 8) == 3;
  if (!stringRequest || it == strings.end()) {
    umockdev_ioctl_data_unref(ctl);
    // EPIPE is what usbfs reports for a stalled control transfer.
    umockdev_ioctl_client_complete(client, -1, EPIPE);
    return TRUE;
  }
  std::vector<guint8> reply{0, 3};
  for (char16_t u : it->second) {
    reply.push_back(guint8(u & 0xFF));
    reply.push_back(guint8(u >> 8));
  }
  // The first byte holds the full descriptor length even when the copy is cut below, e.g. "AB"
  // gives 06 03 41 00 42 00, and a 2-byte read still gets 06.
  reply[0] = guint8(reply.size());
  if (reply.size() > c.wLength) reply.resize(c.wLength);
  UMockdevIoctlData* buf =
      umockdev_ioctl_data_resolve(ctl, offsetof(usbdevfs_ctrltransfer, data), c.wLength, nullptr);
  if (buf) {
    umockdev_ioctl_data_update(buf, 0, reply.data(), gint(reply.size()));
    umockdev_ioctl_client_complete(client, glong(reply.size()), 0);
    umockdev_ioctl_data_unref(buf);
  } else {
    umockdev_ioctl_client_complete(client, -1, EFAULT);
  }
  umockdev_ioctl_data_unref(ctl);
  return TRUE;
}

}  // namespace

StringDescriptors::StringDescriptors(tde::test::FakeAdapterBed& bed,
                                     const tde::test::FakeAdapter& adapter,
                                     std::map<int, std::u16string> strings)
    : bed_(bed),
      node_(adapter.usbNodePath),
      handler_(umockdev_ioctl_base_new()),
      strings_(std::move(strings)) {
  // The map's address is passed, so strings_ must stay in place while the handler is attached;
  // copying and assigning are deleted for that reason.
  g_signal_connect(handler_, "handle-ioctl", G_CALLBACK(OnIoctl), &strings_);
  GError* error = nullptr;
  if (!umockdev_testbed_attach_ioctl(bed_.Raw(), node_.c_str(), handler_, &error)) {
    std::string what = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    // The destructor does not run when the constructor throws, so the handler is released here.
    g_object_unref(handler_);
    throw std::runtime_error("cannot answer requests on " + node_ + ": " + what);
  }
}

StringDescriptors::~StringDescriptors() {
  umockdev_testbed_detach_ioctl(bed_.Raw(), node_.c_str(), nullptr);
  g_object_unref(handler_);
}

bool RunMainLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.05, true);
  }
  return true;
}

}  // namespace usbtest
