// The USB device tree snapshot (`MacUSBDeviceKWX.root` through the usbtree plug-in) beside a
// plain libudev listing that reads what the snapshot reads from the system (the same sysfs
// attributes, device descriptors and parents), over an emulated testbed of 125, 250, 500 and
// 1000 FTDI adapters (each a USB device, its interface, its serial port and its tty).
//
// Needs umockdev's preload library; the program starts itself again with it when it runs
// without.  Prints each time, the ratio of snapshot to listing at each size, and how the
// snapshot grows from 500 to 1000 devices.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <libudev.h>
#include <sys/stat.h>
#include <umockdev.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FakeAdapter.h"
#include "runtime/ObjectArray.h"
#include "runtime/PluginClasses.h"
#include "runtime/PluginHost.h"
#include "runtime/Runtime.h"

namespace {

constexpr int kSizes[] = {125, 250, 500, 1000};

// --- the testbed, grown as the sizes go up ---

UMockdevTestbed* g_bed = nullptr;
int g_devices = 0;

void GrowTestbed(int devices) {
  for (; g_devices < devices; ++g_devices) {
    remote_sim::FakeAdapterSpec spec{"BENCH" + std::to_string(g_devices), g_devices};
    const auto layout = remote_sim::FakeAdapterLayout(spec);
    // The tty keeps its sysfs entry but gets no node: a node would cost a pseudo-terminal each.
    std::istringstream full(remote_sim::FakeAdapterDescription(spec, layout));
    std::string description;
    for (std::string line; std::getline(full, line);)
      if (line.rfind("N: tty", 0) != 0) description += line + "\n";
    GError* error = nullptr;
    if (!umockdev_testbed_add_from_string(g_bed, description.c_str(), &error)) {
      std::fprintf(stderr, "umockdev refused device %d: %s\n", g_devices,
                   error ? error->message : "?");
      std::exit(1);
    }
  }
}

// --- the two ways of reading the devices ---

std::string Text(const char* s) { return s ? s : ""; }

// Everything the registry's scan asks udev and sysfs, and nothing built from it.
size_t PlainListing() {
  static const char* const kDeviceAttrs[] = {
      "idVendor",        "idProduct",       "bcdDevice",          "bDeviceClass", "bDeviceSubClass",
      "bDeviceProtocol", "bMaxPacketSize0", "bNumConfigurations", "busnum",       "devnum",
      "speed",           "version",         "manufacturer",       "product",      "serial",
      "maxchild",        "bMaxPower"};
  static const char* const kInterfaceAttrs[] = {
      "bInterfaceNumber",   "bAlternateSetting", "bInterfaceClass", "bInterfaceSubClass",
      "bInterfaceProtocol", "bNumEndpoints",     "interface"};
  size_t bytes = 0;
  auto keep = [&](const char* s) { bytes += s ? std::strlen(s) : 0; };
  udev* u = udev_new();
  udev_enumerate* e = udev_enumerate_new(u);
  udev_enumerate_add_match_subsystem(e, "usb");
  udev_enumerate_add_match_subsystem(e, "tty");
  udev_enumerate_scan_devices(e);
  udev_list_entry* item = nullptr;
  udev_list_entry_foreach(item, udev_enumerate_get_list_entry(e)) {
    udev_device* d = udev_device_new_from_syspath(u, udev_list_entry_get_name(item));
    if (!d) continue;
    const std::string subsystem = Text(udev_device_get_subsystem(d));
    const std::string devtype = Text(udev_device_get_devtype(d));
    if (subsystem == "usb" && devtype == "usb_device") {
      keep(udev_device_get_sysname(d));
      for (const char* a : kDeviceAttrs) keep(udev_device_get_sysattr_value(d, a));
      keep(udev_device_get_syspath(
          udev_device_get_parent_with_subsystem_devtype(d, "usb", "usb_device")));
      keep(udev_device_get_devnode(d));
      const std::string descriptors = Text(udev_device_get_syspath(d)) + "/descriptors";
      if (int fd = ::open(descriptors.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); fd >= 0) {
        char b[18];
        bytes += size_t(std::max<ssize_t>(0, ::read(fd, b, sizeof b)));
        ::close(fd);
      }
      struct stat st {};
      ::stat(udev_device_get_syspath(d), &st);
    } else if (subsystem == "usb" && devtype == "usb_interface") {
      for (const char* a : kInterfaceAttrs) keep(udev_device_get_sysattr_value(d, a));
      keep(udev_device_get_syspath(
          udev_device_get_parent_with_subsystem_devtype(d, "usb", "usb_device")));
    } else if (subsystem == "tty") {
      if (udev_device_get_parent_with_subsystem_devtype(d, "usb", "usb_interface")) {
        keep(udev_device_get_sysname(d));
        keep(udev_device_get_devnode(d));
      }
    }
    udev_device_unref(d);
  }
  udev_enumerate_unref(e);
  udev_unref(u);
  return bytes;
}

rt::Ref<rt::Object> Snapshot() {
  static const rt::PluginFunction root =
      rt::RuntimeLookupPluginEntrypoint("MacUSBDeviceKWX.root as MacUSBDeviceKWX");
  return rt::PluginCall([] {
    return rt::Ref<rt::Object>::Adopt(rt::FromHandle(rt::CallPluginEntry<REALobjectOpaque*>(root)));
  });
}

int TopLevelNodes(const rt::Ref<rt::Object>& rootNode);

// --- timing ---

// Median milliseconds of each (what, devices), for the summary.
std::map<std::pair<std::string, int>, double> g_medians;

using Seconds = std::chrono::duration<double>;

// once() runs one read of the devices and returns the time that counts.
template <class F>
void Measure(benchmark::State& state, const char* what, F&& once) {
  const int devices = int(state.range(0));
  GrowTestbed(devices);
  std::vector<double> ms;
  for (auto _ : state) {
    const Seconds took = once();
    state.SetIterationTime(took.count());
    ms.push_back(took.count() * 1e3);
  }
  std::nth_element(ms.begin(), ms.begin() + long(ms.size() / 2), ms.end());
  g_medians[{what, devices}] = ms[ms.size() / 2];
  state.counters["devices"] = devices;
}

void BM_PlainListing(benchmark::State& state) {
  Measure(state, "listing", [] {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(PlainListing());
    return Seconds(std::chrono::steady_clock::now() - start);
  });
}

void BM_Snapshot(benchmark::State& state) {
  int top = 0;
  Measure(state, "snapshot", [&] {
    const auto start = std::chrono::steady_clock::now();
    auto tree = Snapshot();
    const Seconds took = std::chrono::steady_clock::now() - start;
    // Released outside the time, as the detection releases it after its search.
    top = TopLevelNodes(tree);
    return took;
  });
  if (top != state.range(0)) state.SkipWithError("the tree does not hold every device");
}

int TopLevelNodes(const rt::Ref<rt::Object>& rootNode) {
  static const rt::PluginFunction children =
      rt::RuntimeLookupPluginEntrypoint("MacUSBDeviceKWX.children as MacUSBDeviceKWX()");
  if (!rootNode) return -1;
  auto array = rt::Cast<rt::ObjectArray>(rt::Ref<rt::Object>::Adopt(rt::FromHandle(
      rt::CallPluginEntry<REALobjectOpaque*>(children, rt::Handle(rootNode.get())))));
  return array ? array->Count() : -1;
}

void PrintSummary() {
  std::printf("\n%8s %14s %14s %8s\n", "devices", "snapshot ms", "listing ms", "ratio");
  for (int n : kSizes) {
    const double s = g_medians[{"snapshot", n}], l = g_medians[{"listing", n}];
    if (s > 0 && l > 0) std::printf("%8d %14.1f %14.1f %8.2f\n", n, s, l, s / l);
  }
  const double s500 = g_medians[{"snapshot", 500}], s1000 = g_medians[{"snapshot", 1000}];
  if (s500 > 0 && s1000 > 0) std::printf("snapshot at 1000 devices / at 500: %.2f\n", s1000 / s500);
}

bool UnderUmockdev() {
  const char* preload = std::getenv("LD_PRELOAD");
  return preload && std::strstr(preload, "libumockdev-preload");
}

}  // namespace

int main(int argc, char** argv) {
  if (!UnderUmockdev()) {
    const char* old = std::getenv("LD_PRELOAD");
    std::string preload = TDE_UMOCKDEV_PRELOAD;
    if (old && *old) preload += std::string(":") + old;
    setenv("LD_PRELOAD", preload.c_str(), 1);
    execv("/proc/self/exe", argv);
    std::perror("cannot start again under umockdev");
    return 1;
  }
  rt::RuntimeInit(argv[0]);
  rt::SetPluginFolder(TDE_PLUGIN_DIR);
  rt::RuntimeInitExternalClasses();
  rt::RuntimeSetRBVersion(rt::kHostVersion);
  if (!rt::RuntimeLoadPlugin("usbtree.dylib")) {
    std::fprintf(stderr, "usbtree did not load from %s\n", TDE_PLUGIN_DIR);
    return 1;
  }
  rt::ResolvePluginClasses();
  g_bed = umockdev_testbed_new();

  for (int n : kSizes) {
    benchmark::RegisterBenchmark("BM_PlainListing", BM_PlainListing)
        ->Arg(n)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2);
    benchmark::RegisterBenchmark("BM_Snapshot", BM_Snapshot)
        ->Arg(n)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary();
  g_object_unref(g_bed);
  return 0;
}
