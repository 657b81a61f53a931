#include "DeviceQueries.h"

#include <IOKit/IOKitLib.h>
#include <IOKit/usb/IOUSBLib.h>

#include <utility>

#include "HostCallbacks.h"
#include "HostStrings.h"
#include "StringDescriptor.h"
#include "tde/Handles.h"

namespace {

constexpr UInt16 kStringDescriptorLength = 128;

// A string descriptor of the device in US English as a host string; Nil when the request
// fails or the text is empty.  Index 0 names no string (it is the table of languages), so a
// device without that string keeps Nil rather than a text made of a language code.
HostString ReadString(IOUSBDeviceInterface182** dev, UInt8 index) {
  if (index == 0) return {};
  uint8_t buf[kStringDescriptorLength] = {};
  IOUSBDevRequest req{};
  req.bmRequestType = 0x80;  // device to host, standard, device
  req.bRequest = kUSBRqGetDescriptor;
  req.wValue = UInt16((kUSBStringDesc << 8) | index);
  req.wIndex = kUSBLanguageEnglishUS;
  req.wLength = kStringDescriptorLength;
  req.pData = buf;
  if ((*dev)->DeviceRequest(dev, &req) != kIOReturnSuccess) return {};
  const std::string text = StringDescriptorText(buf, req.wLenDone);
  return REALBuildUnicodeString(text.data(), int64_t(text.size()), kREALEncodingASCII);
}

}  // namespace

REALstringStruct GetBSDName(int32_t deviceHandle) {
  if (deviceHandle == 0) return nullptr;
  tde::CFRef<CFTypeRef> value(IORegistryEntrySearchCFProperty(
      io_registry_entry_t(deviceHandle), kIOServicePlane, CFSTR(kIOBSDNameKey), kCFAllocatorDefault,
      kIORegistryIterateRecursively));
  if (!value || CFGetTypeID(value.get()) != CFStringGetTypeID()) return nullptr;
  return CFString2RBString(static_cast<CFStringRef>(value.get())).Detach();
}

bool GetUSBDeviceInfo(int32_t deviceHandle, REALstringStruct* vendor, REALstringStruct* product,
                      REALstringStruct* serialNumber, int32_t* revision) {
  REALstringStruct* slots[] = {vendor, product, serialNumber};
  for (REALstringStruct* slot : slots)
    if (slot) DropReference(*slot);
  if (deviceHandle == 0) return false;

  IOCFPlugInInterface** plugIn = nullptr;
  SInt32 score = 0;
  if (IOCreatePlugInInterfaceForService(io_service_t(deviceHandle), kIOUSBDeviceUserClientTypeID,
                                        kIOCFPlugInInterfaceID, &plugIn,
                                        &score) != kIOReturnSuccess ||
      !plugIn)
    return false;
  IOUSBDeviceInterface182** dev = nullptr;
  HRESULT answer = (*plugIn)->QueryInterface(plugIn, CFUUIDGetUUIDBytes(kIOUSBDeviceInterfaceID182),
                                             reinterpret_cast<LPVOID*>(&dev));
  IODestroyPlugInInterface(plugIn);
  if (answer != S_OK || !dev) return false;

  UInt8 indexes[3] = {};
  UInt16 release = 0;
  (*dev)->USBGetManufacturerStringIndex(dev, &indexes[0]);
  (*dev)->USBGetProductStringIndex(dev, &indexes[1]);
  (*dev)->USBGetSerialNumberStringIndex(dev, &indexes[2]);
  (*dev)->GetDeviceReleaseNumber(dev, &release);
  for (int k = 0; k < 3; ++k) {
    HostString text = ReadString(dev, indexes[k]);
    if (slots[k]) *slots[k] = text.Detach();
  }
  if (revision) *revision = int32_t(release);
  (*dev)->Release(dev);
  return true;
}
