/* CFDate and absolute time: seconds since 2001-01-01 00:00:00 GMT. */
#pragma once

#include "CoreFoundation/CFBase.h"

CF_EXTERN_C_BEGIN

typedef double CFTimeInterval;
typedef CFTimeInterval CFAbsoluteTime;
typedef const struct __CFDate* CFDateRef;
/* Time zones are not modelled: every breakdown is in GMT. */
typedef const struct __CFTimeZone* CFTimeZoneRef;

typedef struct {
  SInt32 year;
  SInt8 month;
  SInt8 day;
  SInt8 hour;
  SInt8 minute;
  double second;
} CFGregorianDate;

#define kCFAbsoluteTimeIntervalSince1970 978307200.0

CF_EXPORT CFAbsoluteTime CFAbsoluteTimeGetCurrent(void);
CF_EXPORT CFTypeID CFDateGetTypeID(void);
CF_EXPORT CFDateRef CFDateCreate(CFAllocatorRef alloc, CFAbsoluteTime at);
CF_EXPORT CFAbsoluteTime CFDateGetAbsoluteTime(CFDateRef date);
/* The proleptic Gregorian breakdown in GMT, whatever tz is. */
CF_EXPORT CFGregorianDate CFAbsoluteTimeGetGregorianDate(CFAbsoluteTime at, CFTimeZoneRef tz);
CF_EXPORT CFAbsoluteTime CFGregorianDateGetAbsoluteTime(CFGregorianDate date, CFTimeZoneRef tz);

CF_EXTERN_C_END
