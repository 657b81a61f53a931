/* The user client of a USB device: its descriptor's string indexes and release number, and
   control requests on its default pipe, sent through the kernel's usbfs node of the device.
   The device is not opened for exclusive use.  A request needs write access to the node; when
   the node cannot be opened the request fails and nothing is read. */
#pragma once

#include "IOKit/IOCFPlugIn.h"

CF_EXTERN_C_BEGIN

/* 9DC7B780-9EC0-11D4-A54F-000A27052861 */
#define kIOUSBDeviceUserClientTypeID                                                               \
  CFUUIDGetConstantUUIDWithBytes(NULL, 0x9D, 0xC7, 0xB7, 0x80, 0x9E, 0xC0, 0x11, 0xD4, 0xA5, 0x4F, \
                                 0x00, 0x0A, 0x27, 0x05, 0x28, 0x61)
/* 152FC496-4891-11D5-9D52-000A27801E86 */
#define kIOUSBDeviceInterfaceID182                                                                 \
  CFUUIDGetConstantUUIDWithBytes(NULL, 0x15, 0x2F, 0xC4, 0x96, 0x48, 0x91, 0x11, 0xD5, 0x9D, 0x52, \
                                 0x00, 0x0A, 0x27, 0x80, 0x1E, 0x86)

enum { kUSBRqGetDescriptor = 6 };
enum { kUSBDeviceDesc = 1, kUSBConfDesc = 2, kUSBStringDesc = 3 };
enum { kUSBLanguageEnglishUS = 0x0409 };

typedef struct {
  UInt8 bmRequestType;
  UInt8 bRequest;
  UInt16 wValue;
  UInt16 wIndex;
  UInt16 wLength;
  void* pData;
  UInt32 wLenDone; /* bytes transferred */
} IOUSBDevRequest;

typedef struct IOUSBDeviceStruct182 {
  void* _reserved;
  HRESULT (*QueryInterface)(void* self, REFIID iid, LPVOID* ppv);
  ULONG (*AddRef)(void* self);
  ULONG (*Release)(void* self);
  IOReturn (*GetDeviceClass)(void* self, UInt8* devClass);
  IOReturn (*GetDeviceVendor)(void* self, UInt16* devVendor);
  IOReturn (*GetDeviceProduct)(void* self, UInt16* devProduct);
  IOReturn (*GetDeviceReleaseNumber)(void* self, UInt16* devRelNum);
  IOReturn (*GetLocationID)(void* self, UInt32* locationID);
  IOReturn (*DeviceRequest)(void* self, IOUSBDevRequest* req);
  IOReturn (*USBGetManufacturerStringIndex)(void* self, UInt8* msi);
  IOReturn (*USBGetProductStringIndex)(void* self, UInt8* psi);
  IOReturn (*USBGetSerialNumberStringIndex)(void* self, UInt8* snsi);
} IOUSBDeviceInterface182;

CF_EXTERN_C_END
