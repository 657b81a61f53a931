// A umockdev testbed with fake FTDI USB-serial adapters (the remote control's 0403:6015): the
// USB device, its interface and its ttyUSB node, as udev and sysfs show them.  The emulated tty
// is a pseudo-terminal whose other side the test holds, to play the remote control.  Works only
// in a process started with umockdev's preload library (tde_umockdev_test does that).
#pragma once

#include <map>
#include <string>

#include "FakeAdapter.h"

typedef struct _UMockdevTestbed UMockdevTestbed;

namespace tde::test {

using FakeAdapter = remote_sim::FakeAdapter;

class FakeAdapterBed {
 public:
  using Spec = remote_sim::FakeAdapterSpec;

  FakeAdapterBed();
  ~FakeAdapterBed();
  FakeAdapterBed(const FakeAdapterBed&) = delete;
  FakeAdapterBed& operator=(const FakeAdapterBed&) = delete;

  // True when the process runs with umockdev's preload library; without it a testbed
  // redirects nothing, and device tests must not run.
  static bool Active();

  // An adapter plugged in.  No uevent is sent: call Uevent(adapter, "add") to tell udev
  // monitors.  umockdev keeps a tty name's pseudo-terminal for the testbed's life: an adapter
  // plugged in again under the tty name of one that was unplugged gets that pseudo-terminal
  // back, behind a device of its own.
  FakeAdapter Add(const Spec& spec);
  FakeAdapter AddFtdiAdapter(const std::string& serial, int port = 0) {
    return Add(Spec{serial, port});
  }
  // The adapter unplugged: a "remove" uevent, then the device and everything under it leave
  // sysfs, and its nodes leave /dev.  A descriptor open on its tty stays open (reads and writes
  // still reach the other side, which a real unplug would cut); the same port can be plugged
  // again.
  void Unplug(const FakeAdapter& adapter);
  // The line cut as a real unplug cuts it: the other side closes, the tty hangs up, and every
  // descriptor open on it reads end-of-file and fails to write or drain.  The other side must
  // have no copy left elsewhere (a simulator started on it has ended); OtherSide is then a
  // descriptor of /dev/null.
  void HangUp(const FakeAdapter& adapter);
  // Sends a uevent ("add", "remove", "change") for the adapter's USB device.
  void Uevent(const FakeAdapter& adapter, const char* action);

  // The other side of the adapter's emulated tty (a pseudo-terminal master), owned by the
  // testbed; -1 when it has none.
  int OtherSide(const FakeAdapter& adapter);

  UMockdevTestbed* Raw() const { return bed_; }

 private:
  std::string Root() const;

  UMockdevTestbed* bed_;
  std::map<std::string, std::string> unpluggedTtys_;  // node -> the pseudo-terminal it led to
};

}  // namespace tde::test
