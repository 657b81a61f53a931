/* CFData: a run of bytes. */
#pragma once

#include "CoreFoundation/CFBase.h"

CF_EXTERN_C_BEGIN

typedef const struct __CFData* CFDataRef;
typedef struct __CFData* CFMutableDataRef;

CF_EXPORT CFTypeID CFDataGetTypeID(void);
/* Copies length bytes into a new object that the caller owns and gives back with CFRelease. */
CF_EXPORT CFDataRef CFDataCreate(CFAllocatorRef alloc, const UInt8* bytes, CFIndex length);
CF_EXPORT CFMutableDataRef CFDataCreateMutable(CFAllocatorRef alloc, CFIndex capacity);
CF_EXPORT CFIndex CFDataGetLength(CFDataRef data);
/* NULL for empty data. */
CF_EXPORT const UInt8* CFDataGetBytePtr(CFDataRef data);
CF_EXPORT UInt8* CFDataGetMutableBytePtr(CFMutableDataRef data);
/* Copies range.length bytes, starting at range.location, into buffer, which must hold that many
   bytes. */
CF_EXPORT void CFDataGetBytes(CFDataRef data, CFRange range, UInt8* buffer);
CF_EXPORT void CFDataAppendBytes(CFMutableDataRef data, const UInt8* bytes, CFIndex length);
CF_EXPORT void CFDataSetLength(CFMutableDataRef data, CFIndex length);

CF_EXTERN_C_END
