/* Interfaces in the manner of COM: an interface pointer points at a pointer to a table of
   functions, each taking the interface pointer first.  IOCreatePlugInInterfaceForService makes
   the plug-in interface of a service's user client; its QueryInterface gives the interfaces
   that the user client offers (see IOKit/usb/IOUSBLib.h). */
#pragma once

#include "CoreFoundation/CFUUID.h"
#include "IOKit/IOTypes.h"

CF_EXTERN_C_BEGIN

typedef SInt32 HRESULT;
typedef UInt32 ULONG;
typedef void* LPVOID;
typedef CFUUIDBytes REFIID;

#define S_OK ((HRESULT)0)
#define E_NOINTERFACE ((HRESULT)0x80000004)
#define E_POINTER ((HRESULT)0x80000005)
#define E_OUTOFMEMORY ((HRESULT)0x80000007)

/* C244E858-109C-11D4-91D4-0050E4C6426F */
#define kIOCFPlugInInterfaceID                                                                     \
  CFUUIDGetConstantUUIDWithBytes(NULL, 0xC2, 0x44, 0xE8, 0x58, 0x10, 0x9C, 0x11, 0xD4, 0x91, 0xD4, \
                                 0x00, 0x50, 0xE4, 0xC6, 0x42, 0x6F)

typedef struct IOCFPlugInInterfaceStruct {
  void* _reserved;
  HRESULT (*QueryInterface)(void* thisPointer, REFIID iid, LPVOID* ppv);
  ULONG (*AddRef)(void* thisPointer);
  ULONG (*Release)(void* thisPointer);
  UInt16 version;
  UInt16 revision;
} IOCFPlugInInterface;

/* pluginType names the user client (kIOUSBDeviceUserClientTypeID for a USB device);
   interfaceType must be kIOCFPlugInInterfaceID.  The interface comes with one reference. */
CF_EXPORT kern_return_t IOCreatePlugInInterfaceForService(io_service_t service,
                                                          CFUUIDRef pluginType,
                                                          CFUUIDRef interfaceType,
                                                          IOCFPlugInInterface*** theInterface,
                                                          SInt32* theScore);
/* Drops the reference that IOCreatePlugInInterfaceForService gave. */
CF_EXPORT kern_return_t IODestroyPlugInInterface(IOCFPlugInInterface** interface);

CF_EXTERN_C_END
