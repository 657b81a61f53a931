// The shape of the registry's tree over a umockdev testbed with a hub: which entries hang below
// which, in both planes and in udev's order, and the paths that follow from it.
#include <IOKit/IOKitLib.h>
#include <gtest/gtest.h>
#include <umockdev.h>

#include <optional>
#include <string>
#include <vector>

#include "FakeAdapterBed.h"

using tde::test::FakeAdapterBed;

namespace {

// Every record below is placed under this bus path, so the port names in the records decide which
// device hangs below which.
const std::string kBus = "/devices/pci0000:00/0000:00:14.0/usb1";

// Builds one umockdev record: a "P:" line with the sysfs path, "E:" lines for properties and "A:"
// lines for attributes, ended by a blank line. The class is given as text, so "09" makes a hub.
std::string Device(const std::string& port, const std::string& product, const char* cls) {
  return "P: " + kBus + "/" + port +
         "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nA: idVendor=1234\nA: idProduct=0001\n"
         "A: busnum=1\nA: devnum=3\nA: bDeviceClass=" +
         cls + "\nA: product=" + product + "\n\n";
}

std::string Interface(const std::string& devicePath, const std::string& name) {
  // The ":1.0" suffix puts the interface beside the device's own path, in the form udev uses for
  // interface 0 of configuration 1.
  return "P: " + kBus + "/" + devicePath + ":1.0" +
         "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\nA: bInterfaceNumber=00\nA: interface=" +
         name + "\n\n";
}

// One line per entry below `entry`, indented by depth: "name (class)".
void Walk(io_object_t entry, const char* plane, int depth, std::vector<std::string>& out) {
  // The ASSERT only returns from this call of Walk; the test goes on with the lines gathered so
  // far and then fails on the comparison.
  io_iterator_t it = IO_OBJECT_NULL;
  ASSERT_EQ(IORegistryEntryGetChildIterator(entry, plane, &it), KERN_SUCCESS);
  for (io_object_t child; (child = IOIteratorNext(it)) != IO_OBJECT_NULL;) {
    io_name_t name = {}, cls = {};
    IORegistryEntryGetName(child, name);
    IOObjectGetClass(child, cls);
    out.push_back(std::string(size_t(depth) * 2, ' ') + name + " (" + cls + ")");
    // Depth-first: each entry's children follow it directly, indented two spaces more; the child
    // is released only after its subtree has been walked.
    Walk(child, plane, depth + 1, out);
    IOObjectRelease(child);
  }
  IOObjectRelease(it);
}

class RegistryTree : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FakeAdapterBed::Active()) GTEST_SKIP() << "run under umockdev-wrapper";
    bed_.emplace();
    // Second is added before First, yet the expected trees list First first, so the children do
    // not follow the order the records were added in.
    const std::string bed = Device("1-1", "Hub", "09") + Interface("1-1/1-1", "Hub ports") +
                            Device("1-1/1-1.2", "Second", "00") +
                            Interface("1-1/1-1.2/1-1.2", "Second data") +
                            Device("1-1/1-1.1", "First", "00") + Device("1-2", "Top", "00");
    GError* error = nullptr;
    ASSERT_TRUE(umockdev_testbed_add_from_string(bed_->Raw(), bed.c_str(), &error))
        << (error ? error->message : "");
    // Both the root and the master port are released in TearDown, and only if they were obtained.
    ASSERT_EQ(IOMasterPort(MACH_PORT_NULL, &master_), KERN_SUCCESS);
    root_ = IORegistryGetRootEntry(master_);
    ASSERT_NE(root_, IO_OBJECT_NULL);
  }
  void TearDown() override {
    if (root_) IOObjectRelease(root_);
    if (master_) mach_port_deallocate(mach_task_self(), master_);
  }
  std::vector<std::string> Tree(const char* plane) {
    std::vector<std::string> lines;
    Walk(root_, plane, 0, lines);
    return lines;
  }

  std::optional<FakeAdapterBed> bed_;
  mach_port_t master_ = MACH_PORT_NULL;
  io_registry_entry_t root_ = IO_OBJECT_NULL;
};

TEST_F(RegistryTree, DevicesHangBelowTheirHubInUdevsOrder) {
  const std::vector<std::string> usb = {"Hub (IOUSBHubDevice)", "  First (IOUSBDevice)",
                                        "  Second (IOUSBDevice)", "Top (IOUSBDevice)"};
  EXPECT_EQ(Tree(kIOUSBPlane), usb);
  // The service plane has the interfaces too, each below its own device.
  const std::vector<std::string> service = {
      "Hub (IOUSBHubDevice)",         "  First (IOUSBDevice)",
      "  Second (IOUSBDevice)",       "    Second data (IOUSBInterface)",
      "  Hub ports (IOUSBInterface)", "Top (IOUSBDevice)"};
  EXPECT_EQ(Tree(kIOServicePlane), service);
}

}  // namespace
