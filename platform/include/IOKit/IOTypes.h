/* Types and result codes of our IOKit layer.  An I/O Kit object (a registry entry, an iterator,
   the master port) is known to its callers by a 32-bit handle number that carries user
   references, the way a Mach port name does; 0 names nothing. */
#pragma once

#include "CoreFoundation/CFBase.h"

CF_EXTERN_C_BEGIN

typedef int kern_return_t;
typedef kern_return_t IOReturn;
typedef UInt32 IOOptionBits;

typedef UInt32 mach_port_t;
typedef mach_port_t io_object_t;
typedef io_object_t io_iterator_t;
typedef io_object_t io_registry_entry_t;
typedef io_object_t io_service_t;

typedef char io_name_t[128];
typedef char io_string_t[512];

#define MACH_PORT_NULL ((mach_port_t)0)
#define IO_OBJECT_NULL ((io_object_t)0)
#define KERN_SUCCESS 0
#define KERN_INVALID_NAME 15

#define kIOReturnSuccess KERN_SUCCESS
#define kIOReturnError ((IOReturn)0xe00002bc)
#define kIOReturnNoMemory ((IOReturn)0xe00002bd)
#define kIOReturnNoResources ((IOReturn)0xe00002be)
#define kIOReturnBadArgument ((IOReturn)0xe00002c2)
#define kIOReturnUnsupported ((IOReturn)0xe00002c7)
#define kIOReturnNoDevice ((IOReturn)0xe00002c0)
#define kIOReturnTimeout ((IOReturn)0xe00002d6)
#define kIOReturnNotPermitted ((IOReturn)0xe00002e2)
#define kIOReturnNotFound ((IOReturn)0xe00002f0)
#define kIOReturnUnderrun ((IOReturn)0xe00002e7)
#define kIOUSBPipeStalled ((IOReturn)0xe000404f)

CF_EXTERN_C_END
