/* What an event loop needs to drive the main CFRunLoop: the descriptors to watch, how long it
   may wait, and a call that performs whatever is ready.  The GUI layer watches these with its
   own notifiers; tests use CFRunLoopRunInMode, which drives the same calls with poll(). */
#pragma once

#include "CoreFoundation/CFRunLoop.h"

CF_EXTERN_C_BEGIN

/* The mode the GUI layer runs the main loop in while a modal window or a menu is open.  It is
   one of the common modes: sources added in kCFRunLoopCommonModes keep firing there, sources
   added to kCFRunLoopDefaultMode only wait. */
CF_EXPORT extern const CFStringRef kTDERunLoopModalMode;

typedef struct {
  int fd;
  short events; /* POLLIN and/or POLLOUT */
} TDERunLoopDescriptor;

/* The descriptors to watch for mode: always the loop's wake-up descriptor, then one per file
   descriptor source with enabled callbacks.  Writes at most capacity of them and returns how
   many there are.  The set changes whenever the wake-up descriptor becomes readable. */
CF_EXPORT CFIndex TDERunLoopGetDescriptors(CFRunLoopRef rl, CFStringRef mode,
                                           TDERunLoopDescriptor* out, CFIndex capacity);
/* Milliseconds until something in mode is due without a descriptor becoming ready: 0 when a
   signalled source waits, the time to the next timer, or -1 when nothing is due. */
CF_EXPORT int TDERunLoopGetTimeout(CFRunLoopRef rl, CFStringRef mode);
/* Performs, once, everything in mode that is ready now: due timers, signalled sources and
   file descriptor sources whose descriptors are ready.  Returns whether anything ran. */
CF_EXPORT Boolean TDERunLoopDispatch(CFRunLoopRef rl, CFStringRef mode);

CF_EXTERN_C_END
