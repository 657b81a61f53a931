// The records of the I/O registry as udev shows it: USB devices, interfaces and ttys, each read
// once, and the udev context they are read through.
#pragma once

#include <CoreFoundation/CFDictionary.h>

#include <memory>
#include <string>
#include <vector>

#include "tde/Handles.h"

struct udev;
struct udev_device;

namespace tdeio {

// What the registry knows of one entry, fixed when it was read.
struct Record {
  enum class Kind { Root, Device, Interface, Tty };
  Record() = default;
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;

  Kind kind = Kind::Root;
  std::string sysPath;
  std::string parentSysPath;  // the entry above in the IOService plane; "" for the root's
  std::string className, name;
  std::string location;   // after "@" in path components; may be empty
  std::string usbfsNode;  // devices: their node under /dev/bus/usb
  tde::CFRef<CFDictionaryRef> properties;
};

using RecordPtr = std::shared_ptr<const Record>;

// A udev context for the life of the process.
udev* Udev();
// The record of a USB device, interface or tty that belongs to a USB interface; null for any
// other device.
RecordPtr ReadRecord(udev_device* device);
// The USB devices present now, in udev's order.
std::vector<RecordPtr> ScanUsbDevices();
// The USB devices, interfaces and USB ttys present now, in udev's order.
std::vector<RecordPtr> ScanRecords();
// The record of the registry's root entry.
RecordPtr NewRootRecord();

}  // namespace tdeio
