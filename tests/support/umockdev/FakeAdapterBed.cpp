#include "FakeAdapterBed.h"

#include <fcntl.h>
#include <umockdev.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace tde::test {

FakeAdapterBed::FakeAdapterBed() : bed_(umockdev_testbed_new()) {}

FakeAdapterBed::~FakeAdapterBed() { g_object_unref(bed_); }

// umockdev_in_mock_environment only says so once a testbed exists; the preload is what matters.
bool FakeAdapterBed::Active() {
  const char* preload = std::getenv("LD_PRELOAD");
  return preload && std::strstr(preload, "libumockdev-preload");
}

FakeAdapter FakeAdapterBed::Add(const Spec& spec) {
  FakeAdapter a = remote_sim::FakeAdapterLayout(spec);
  GError* error = nullptr;
  std::string description = remote_sim::FakeAdapterDescription(spec, a);
  // umockdev makes a tty name's node once per testbed: a name used before gets its old node.
  const auto before = unpluggedTtys_.find(a.devicePath);
  if (before != unpluggedTtys_.end()) {
    const std::string nodeLine = "\nN: " + a.devicePath.substr(5) + "\n";
    const size_t at = description.rfind(nodeLine);
    if (at == std::string::npos) throw std::runtime_error("no tty node in the description");
    description.erase(at + 1, nodeLine.size() - 1);
  }
  if (!umockdev_testbed_add_from_string(bed_, description.c_str(), &error)) {
    std::string what = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    throw std::runtime_error("umockdev refused the fake adapter: " + what);
  }
  if (before != unpluggedTtys_.end()) {
    if (::symlink(before->second.c_str(), (Root() + a.devicePath).c_str()) != 0)
      throw std::runtime_error("cannot make the tty node again");
    unpluggedTtys_.erase(before);
  }
  return a;
}

std::string FakeAdapterBed::Root() const {
  gchar* rootDir = umockdev_testbed_get_root_dir(bed_);
  std::string root = rootDir;
  g_free(rootDir);
  return root;
}

void FakeAdapterBed::Unplug(const FakeAdapter& adapter) {
  Uevent(adapter, "remove");
  // Children first: umockdev drops the class and bus links of the device it is given only, and
  // a stale link would keep the same port from being plugged in again.
  std::string tty = adapter.ttySysPath;
  std::string port = tty.substr(0, tty.rfind("/tty/"));
  std::string iface = port.substr(0, port.rfind('/'));
  for (const std::string& path : {tty, port, iface, adapter.usbSysPath})
    umockdev_testbed_remove_device(bed_, path.c_str());
  // The kernel takes the nodes away with the device.
  const std::string root = Root();
  char target[PATH_MAX];
  const ssize_t n = ::readlink((root + adapter.devicePath).c_str(), target, sizeof target - 1);
  if (n > 0) unpluggedTtys_[adapter.devicePath] = std::string(target, static_cast<size_t>(n));
  for (const std::string& node : {adapter.devicePath, adapter.usbNodePath})
    ::unlink((root + node).c_str());
}

void FakeAdapterBed::HangUp(const FakeAdapter& adapter) {
  int otherSide = OtherSide(adapter);
  if (otherSide < 0) return;
  // The testbed keeps the descriptor's number and closes it at its end, so the number stays
  // open, on /dev/null, while the pseudo-terminal's master goes.
  int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (nothing < 0) throw std::runtime_error("cannot open /dev/null");
  const bool hungUp = ::dup3(nothing, otherSide, O_CLOEXEC) >= 0;
  ::close(nothing);
  if (!hungUp) throw std::runtime_error("cannot hang up the adapter's line");
}

void FakeAdapterBed::Uevent(const FakeAdapter& adapter, const char* action) {
  umockdev_testbed_uevent(bed_, adapter.usbSysPath.c_str(), action);
}

int FakeAdapterBed::OtherSide(const FakeAdapter& adapter) {
  return umockdev_testbed_get_dev_fd(bed_, adapter.devicePath.c_str());
}

}  // namespace tde::test
