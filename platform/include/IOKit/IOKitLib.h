/* Our IOKit layer: the I/O registry of the machine's USB devices (read from udev and sysfs),
   service matching, and notifications of devices that arrive and leave (a udev monitor whose
   descriptor is a source of the main run loop).  Registry entries are USB devices
   ("IOUSBDevice", "IOUSBHubDevice", "IOUSBRootHubDevice"), their interfaces ("IOUSBInterface")
   and the ttys of those interfaces ("IOSerialBSDClient", whose "BSD Name" is the tty's kernel
   name).  Two planes: "IOUSB" holds the root entry and the USB devices, each under its hub;
   "IOService" adds the interfaces under their device and the ttys under their interface.
   A USB device's properties are those of the system it was first made for: "idVendor",
   "idProduct", "bcdDevice", "USB Serial Number", "USB Product Name", "USB Vendor Name",
   "locationID", "sessionID", "USB Address", "Device Speed", ...; each entry keeps the
   properties it had when it was found, also after its device has gone. */
#pragma once

#include "CoreFoundation/CFDictionary.h"
#include "CoreFoundation/CFRunLoop.h"
#include "IOKit/IOTypes.h"

CF_EXTERN_C_BEGIN

#define kIOMasterPortDefault ((mach_port_t)0)

#define kIOServicePlane "IOService"
#define kIOUSBPlane "IOUSB"

#define kIOProviderClassKey "IOProviderClass"
#define kIOBSDNameKey "BSD Name"

/* Notification types: a matching service arrives (first match; "matched" and "published" mean
   the same here), or it leaves. */
#define kIOFirstMatchNotification "IOServiceFirstMatch"
#define kIOMatchedNotification "IOServiceMatched"
#define kIOPublishNotification "IOServicePublish"
#define kIOTerminatedNotification "IOServiceTerminate"

enum { kIORegistryIterateRecursively = 0x00000001, kIORegistryIterateParents = 0x00000002 };

typedef struct IONotificationPort* IONotificationPortRef;
typedef void (*IOServiceMatchingCallback)(void* refcon, io_iterator_t iterator);

/* The Mach calls that callers make on the ports this layer hands out. */
CF_EXPORT mach_port_t mach_task_self(void);
/* Gives back one user reference of name. */
CF_EXPORT kern_return_t mach_port_deallocate(mach_port_t task, mach_port_t name);

/* A port to the registry; give it back with mach_port_deallocate.  Fails with
   kIOReturnNoResources when the device database cannot be reached. */
CF_EXPORT kern_return_t IOMasterPort(mach_port_t bootstrapPort, mach_port_t* masterPort);

CF_EXPORT kern_return_t IOObjectRetain(io_object_t object);
CF_EXPORT kern_return_t IOObjectRelease(io_object_t object);
CF_EXPORT kern_return_t IOObjectGetClass(io_object_t object, io_name_t className);
CF_EXPORT Boolean IOObjectConformsTo(io_object_t object, const io_name_t className);
/* The next object, with one user reference for the caller, or 0 at the end. */
CF_EXPORT io_object_t IOIteratorNext(io_iterator_t iterator);

/* A matching dictionary: {"IOProviderClass": name}.  Every other key the caller adds must be a
   property of the service, with an equal value. */
CF_EXPORT CFMutableDictionaryRef IOServiceMatching(const char* name);
/* The services that match now.  Consumes one reference of matching. */
CF_EXPORT kern_return_t IOServiceGetMatchingServices(mach_port_t masterPort,
                                                     CFDictionaryRef matching,
                                                     io_iterator_t* existing);

CF_EXPORT IONotificationPortRef IONotificationPortCreate(mach_port_t masterPort);
/* Ends every notification of the port; its run-loop source leaves the loops it was in. */
CF_EXPORT void IONotificationPortDestroy(IONotificationPortRef notify);
/* The port's source (the Get rule): add it to a run loop to receive the notifications. */
CF_EXPORT CFRunLoopSourceRef IONotificationPortGetRunLoopSource(IONotificationPortRef notify);
/* Consumes one reference of matching.  The notification iterator holds the matching services
   that arrived (for a first-match notification, at first those present now) or left; the
   callback runs from the port's run-loop source when services are added to an iterator that
   has been read to its end.  Releasing the iterator ends the notification. */
CF_EXPORT kern_return_t IOServiceAddMatchingNotification(IONotificationPortRef notifyPort,
                                                         const char* notificationType,
                                                         CFDictionaryRef matching,
                                                         IOServiceMatchingCallback callback,
                                                         void* refCon, io_iterator_t* notification);

CF_EXPORT io_registry_entry_t IORegistryGetRootEntry(mach_port_t masterPort);
CF_EXPORT kern_return_t IORegistryEntryGetChildIterator(io_registry_entry_t entry,
                                                        const char* plane, io_iterator_t* iterator);
CF_EXPORT kern_return_t IORegistryEntryGetName(io_registry_entry_t entry, io_name_t name);
CF_EXPORT kern_return_t IORegistryEntryGetNameInPlane(io_registry_entry_t entry, const char* plane,
                                                      io_name_t name);
/* "plane:/" and the "name@location" of every entry from the root down. */
CF_EXPORT kern_return_t IORegistryEntryGetPath(io_registry_entry_t entry, const char* plane,
                                               io_string_t path);
CF_EXPORT kern_return_t IORegistryEntryCreateCFProperties(io_registry_entry_t entry,
                                                          CFMutableDictionaryRef* properties,
                                                          CFAllocatorRef allocator,
                                                          IOOptionBits options);
CF_EXPORT CFTypeRef IORegistryEntryCreateCFProperty(io_registry_entry_t entry, CFStringRef key,
                                                    CFAllocatorRef allocator, IOOptionBits options);
/* The property of the entry or, with kIORegistryIterateRecursively, of the first entry below
   it in the plane (depth first) that has it; with kIORegistryIterateParents, above it. */
CF_EXPORT CFTypeRef IORegistryEntrySearchCFProperty(io_registry_entry_t entry, const char* plane,
                                                    CFStringRef key, CFAllocatorRef allocator,
                                                    IOOptionBits options);

/* Number of handle numbers in use in the process; tests use it to find leaks. */
CF_EXPORT CFIndex TDEIOGetLiveHandleCount(void);

CF_EXTERN_C_END
