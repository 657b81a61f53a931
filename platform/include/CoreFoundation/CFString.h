/* CFString: immutable and mutable texts of UTF-16 units. */
#pragma once

#include "CoreFoundation/CFBase.h"

CF_EXTERN_C_BEGIN

typedef UInt32 CFStringEncoding;
enum {
  kCFStringEncodingMacRoman = 0,
  kCFStringEncodingWindowsLatin1 = 0x0500,
  kCFStringEncodingISOLatin1 = 0x0201,
  kCFStringEncodingASCII = 0x0600,
  kCFStringEncodingUnicode = 0x0100,
  kCFStringEncodingUTF16 = 0x0100,
  kCFStringEncodingUTF8 = 0x08000100,
  kCFStringEncodingInvalidId = 0xffffffffU
};

typedef CFOptionFlags CFStringCompareFlags;
enum { kCFCompareCaseInsensitive = 1, kCFCompareBackwards = 4, kCFCompareAnchored = 8 };

/* A constant string: made once per distinct text, never freed. */
#define CFSTR(text) __CFStringMakeConstantString("" text "")
CF_EXPORT CFStringRef __CFStringMakeConstantString(const char* utf8);

CF_EXPORT CFTypeID CFStringGetTypeID(void);
/* NULL when the bytes are not valid in the encoding. */
CF_EXPORT CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* cStr,
                                                CFStringEncoding encoding);
CF_EXPORT CFStringRef CFStringCreateWithBytes(CFAllocatorRef alloc, const UInt8* bytes,
                                              CFIndex numBytes, CFStringEncoding encoding,
                                              Boolean isExternalRepresentation);
CF_EXPORT CFStringRef CFStringCreateWithCharacters(CFAllocatorRef alloc, const UniChar* chars,
                                                   CFIndex numChars);
CF_EXPORT CFStringRef CFStringCreateCopy(CFAllocatorRef alloc, CFStringRef str);
CF_EXPORT CFMutableStringRef CFStringCreateMutable(CFAllocatorRef alloc, CFIndex maxLength);
CF_EXPORT CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef alloc, CFIndex maxLength,
                                                       CFStringRef str);

/* Length in UTF-16 units. */
CF_EXPORT CFIndex CFStringGetLength(CFStringRef str);
CF_EXPORT UniChar CFStringGetCharacterAtIndex(CFStringRef str, CFIndex idx);
CF_EXPORT void CFStringGetCharacters(CFStringRef str, CFRange range, UniChar* buffer);
/* Writes the text and a terminating zero; false when it does not fit in bufferSize bytes or
   holds a character the encoding cannot express. */
CF_EXPORT Boolean CFStringGetCString(CFStringRef str, char* buffer, CFIndex bufferSize,
                                     CFStringEncoding encoding);
/* Always NULL here: callers fall back to CFStringGetCString, as they must anyway. */
CF_EXPORT const char* CFStringGetCStringPtr(CFStringRef str, CFStringEncoding encoding);
CF_EXPORT CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding);

CF_EXPORT CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b,
                                             CFStringCompareFlags options);
CF_EXPORT Boolean CFStringHasPrefix(CFStringRef str, CFStringRef prefix);
CF_EXPORT Boolean CFStringHasSuffix(CFStringRef str, CFStringRef suffix);

CF_EXPORT void CFStringAppend(CFMutableStringRef str, CFStringRef appended);
CF_EXPORT void CFStringAppendCString(CFMutableStringRef str, const char* cStr,
                                     CFStringEncoding encoding);
CF_EXPORT void CFStringAppendCharacters(CFMutableStringRef str, const UniChar* chars,
                                        CFIndex numChars);

CF_EXTERN_C_END
