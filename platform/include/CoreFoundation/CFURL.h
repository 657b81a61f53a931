/* CFURL: URLs, and file URLs as names of the file system's paths. */
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFString.h"

CF_EXTERN_C_BEGIN

typedef const struct __CFURL* CFURLRef;
struct FSRef;

typedef enum { kCFURLPOSIXPathStyle = 0 } CFURLPathStyle;

CF_EXPORT CFTypeID CFURLGetTypeID(void);
/* NULL when the text is not a URL (it holds blanks, control or non-ASCII characters). */
CF_EXPORT CFURLRef CFURLCreateWithString(CFAllocatorRef alloc, CFStringRef text, CFURLRef base);
/* A "file://" URL of the path; a relative path is taken from the current folder. */
CF_EXPORT CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef alloc, CFStringRef path,
                                                 CFURLPathStyle style, Boolean isDirectory);
CF_EXPORT CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef alloc, const UInt8* path,
                                                           CFIndex length, Boolean isDirectory);
/* The URL's text as it was given (relative to its base, when it has one). */
CF_EXPORT CFStringRef CFURLGetString(CFURLRef url);
CF_EXPORT CFURLRef CFURLGetBaseURL(CFURLRef url);
CF_EXPORT CFURLRef CFURLCopyAbsoluteURL(CFURLRef url);
CF_EXPORT CFStringRef CFURLCopyScheme(CFURLRef url);
CF_EXPORT Boolean CFURLHasDirectoryPath(CFURLRef url);
/* The decoded path of a file URL, without a trailing "/" (except for the root). */
CF_EXPORT CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle style);
CF_EXPORT Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase,
                                                   UInt8* buffer, CFIndex maxBufLen);
/* The decoded last component of the path; "/" for the root. */
CF_EXPORT CFStringRef CFURLCopyLastPathComponent(CFURLRef url);
/* The URL of the folder that holds the item; NULL when the path has no parent. */
CF_EXPORT CFURLRef CFURLCreateCopyDeletingLastPathComponent(CFAllocatorRef alloc, CFURLRef url);
/* A reference to the item that a file URL names; false when it does not exist. */
CF_EXPORT Boolean CFURLGetFSRef(CFURLRef url, struct FSRef* fsRef);
CF_EXPORT CFURLRef CFURLCreateFromFSRef(CFAllocatorRef alloc, const struct FSRef* fsRef);

CF_EXTERN_C_END
