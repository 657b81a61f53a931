// The USB device tree snapshot (`MacUSBDeviceKWX.root` through the usbtree plug-in) beside a
// plain libudev listing that reads what the snapshot reads from the system (the same sysfs
// attributes, device descriptors and parents), over an emulated testbed of 125, 250, 500 and
// 1000 FTDI adapters (each a USB device, its interface, its serial port and its tty).
//
// Needs umockdev's preload library; the program starts itself again with it when it runs
// without.  Each pair of reads takes both in turn, alternating which goes first; prints the
// wall-clock and processor times of each, their ratios, the processor time of the registry's
// own walk of the tree after its scan, and how each grows from 500 to 1000 devices.
#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/IOKitLib.h>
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
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FakeAdapter.h"
#include "app/PluginBinding.h"
#include "app/Startup.h"
#include "runtime/ObjectArray.h"
#include "runtime/PluginClasses.h"
#include "runtime/PluginHost.h"
#include "runtime/Runtime.h"
#include "tde/Handles.h"
#include "tde/UdevHandles.h"
#include "tde/UniqueFd.h"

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
  const tde::UdevContextRef context(udev_new());
  const tde::UdevEnumerateRef enumerate(udev_enumerate_new(context.get()));
  udev* u = context.get();
  udev_enumerate* e = enumerate.get();
  udev_enumerate_add_match_subsystem(e, "usb");
  udev_enumerate_add_match_subsystem(e, "tty");
  udev_enumerate_scan_devices(e);
  udev_list_entry* item = nullptr;
  udev_list_entry_foreach(item, udev_enumerate_get_list_entry(e)) {
    const tde::UdevDeviceRef device(
        udev_device_new_from_syspath(u, udev_list_entry_get_name(item)));
    if (!device) continue;
    udev_device* d = device.get();
    const std::string subsystem = Text(udev_device_get_subsystem(d));
    const std::string devtype = Text(udev_device_get_devtype(d));
    if (subsystem == "usb" && devtype == "usb_device") {
      keep(udev_device_get_sysname(d));
      for (const char* a : kDeviceAttrs) keep(udev_device_get_sysattr_value(d, a));
      keep(udev_device_get_syspath(
          udev_device_get_parent_with_subsystem_devtype(d, "usb", "usb_device")));
      // The device descriptor from sysfs, else from the usbfs node, as the registry reads it.
      const std::string node = Text(udev_device_get_devnode(d));
      bytes += node.size();
      for (const std::string& path : {Text(udev_device_get_syspath(d)) + "/descriptors", node}) {
        const tde::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (!fd) continue;
        char b[18];
        const ssize_t n = ::read(fd.get(), b, sizeof b);
        bytes += size_t(std::max<ssize_t>(0, n));
        if (n == 18) break;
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
  }
  return bytes;
}

// The snapshot as the program takes it, through its binding of the plug-in.
rt::Ref<rt::Object> Snapshot() { return MacUSBDeviceKWX::root(); }

// What the plug-in reads of each entry, once the registry has been scanned: the walk of the
// tree that is the registry's own work, apart from reading the system.
int WalkBelow(io_registry_entry_t entry) {
  tde::IOObjectRef it;
  if (IORegistryEntryGetChildIterator(entry, kIOUSBPlane, it.Out()) != KERN_SUCCESS) return 0;
  int nodes = 1;
  io_name_t name, cls;
  io_string_t path;
  IORegistryEntryGetNameInPlane(entry, kIOUSBPlane, name);
  IORegistryEntryGetPath(entry, kIOUSBPlane, path);
  IOObjectGetClass(entry, cls);
  tde::CFRef<CFMutableDictionaryRef> properties;
  IORegistryEntryCreateCFProperties(entry, properties.Out(), nullptr, 0);
  while (tde::IOObjectRef child{IOIteratorNext(it.get())}) nodes += WalkBelow(child.get());
  return nodes;
}

int TopLevelNodes(const rt::Ref<rt::Object>& rootNode) {
  if (!rootNode) return -1;
  rt::Ref<rt::ObjectArray> array = MacUSBDeviceKWX::children(*rootNode);
  return array ? array->Count() : -1;
}

// --- timing: the two reads in turn, so that a change in the machine's load falls on both ---

struct Took {
  double wallMs = 0, cpuMs = 0;
};

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

template <class F>
Took Time(F&& f) {
  const double cpu = CpuMs();
  const auto start = std::chrono::steady_clock::now();
  f();
  const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - start;
  return {wall.count(), CpuMs() - cpu};
}

double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
}

struct Row {
  double snapshotMs, listingMs, ratio, snapshotCpuMs, listingCpuMs, cpuRatio, walkMs;
};
std::map<int, Row> g_rows;

void BM_SnapshotBesideListing(benchmark::State& state) {
  const int devices = int(state.range(0));
  GrowTestbed(devices);
  std::vector<double> snapshot, listing, ratio, snapshotCpu, listingCpu, cpuRatio, walk;
  int top = 0;
  bool listingFirst = true;
  for (auto _ : state) {
    Took s, l;
    auto snap = [&] {
      rt::Ref<rt::Object> tree;
      s = Time([&] { tree = Snapshot(); });
      // Released outside the time, as the detection releases it after its search.
      top = TopLevelNodes(tree);
    };
    auto list = [&] { l = Time([] { benchmark::DoNotOptimize(PlainListing()); }); };
    if (listingFirst) {
      list();
      snap();
    } else {
      snap();
      list();
    }
    listingFirst = !listingFirst;
    tde::MachPortRef master;
    IOMasterPort(MACH_PORT_NULL, master.Out());
    const tde::IOObjectRef root(IORegistryGetRootEntry(master.get()));
    int walked = 0;
    walk.push_back(Time([&] { walked = WalkBelow(root.get()); }).cpuMs);
    if (walked != devices + 1) state.SkipWithError("the walk did not reach every device");
    state.SetIterationTime((s.wallMs + l.wallMs) / 1e3);
    snapshot.push_back(s.wallMs);
    listing.push_back(l.wallMs);
    ratio.push_back(s.wallMs / l.wallMs);
    snapshotCpu.push_back(s.cpuMs);
    listingCpu.push_back(l.cpuMs);
    cpuRatio.push_back(s.cpuMs / l.cpuMs);
  }
  if (top != devices) state.SkipWithError("the tree does not hold every device");
  const Row row{Median(snapshot),   Median(listing),  Median(ratio), Median(snapshotCpu),
                Median(listingCpu), Median(cpuRatio), Median(walk)};
  g_rows[devices] = row;
  state.counters["snapshot_ms"] = row.snapshotMs;
  state.counters["listing_ms"] = row.listingMs;
  state.counters["ratio"] = row.ratio;
  state.counters["cpu_ratio"] = row.cpuRatio;
  state.counters["walk_ms"] = row.walkMs;
}

void PrintSummary() {
  std::printf(
      "\nMedians; a ratio is the median of the ratios of the pairs.  The walk is the\n"
      "registry's own part: the tree read through IOKit after the scan.\n");
  std::printf("%8s %12s %12s %7s %16s %16s %10s %8s\n", "devices", "snapshot ms", "listing ms",
              "ratio", "snapshot cpu ms", "listing cpu ms", "cpu ratio", "walk ms");
  for (const auto& [n, r] : g_rows)
    std::printf("%8d %12.1f %12.1f %7.2f %16.1f %16.1f %10.2f %8.2f\n", n, r.snapshotMs,
                r.listingMs, r.ratio, r.snapshotCpuMs, r.listingCpuMs, r.cpuRatio, r.walkMs);
  if (g_rows.count(500) && g_rows.count(1000)) {
    const Row &a = g_rows[500], &b = g_rows[1000];
    std::printf(
        "at 1000 devices / at 500: snapshot %.2f (processor time %.2f), listing %.2f, "
        "walk %.2f\n",
        b.snapshotMs / a.snapshotMs, b.snapshotCpuMs / a.snapshotCpuMs, b.listingMs / a.listingMs,
        b.walkMs / a.walkMs);
  }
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
  InitPluginEntrypoints();
  rt::ResolvePluginClasses();
  if (!(*PluginEntrypoints())[PluginEntryOf(usbplugin::MacUSBDeviceKWX::Member::root)]) {
    std::fprintf(stderr, "usbtree did not load from %s\n", TDE_PLUGIN_DIR);
    return 1;
  }
  g_bed = umockdev_testbed_new();

  // Fewer pairs for the larger testbeds, each of which takes longer.
  for (int n : kSizes)
    benchmark::RegisterBenchmark("BM_SnapshotBesideListing", BM_SnapshotBesideListing)
        ->Arg(n)
        ->Iterations(std::max(8, 8000 / n))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary();
  g_object_unref(g_bed);
  return 0;
}
