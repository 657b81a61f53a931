/* CFDictionary: keys to values, owned through the dictionary's callbacks. */
#pragma once

#include "CoreFoundation/CFBase.h"

CF_EXTERN_C_BEGIN

typedef const struct __CFDictionary* CFDictionaryRef;
/* The mutable form, which the Set, Add and Remove functions below require. */
typedef struct __CFDictionary* CFMutableDictionaryRef;

typedef const void* (*CFDictionaryRetainCallBack)(CFAllocatorRef allocator, const void* value);
typedef void (*CFDictionaryReleaseCallBack)(CFAllocatorRef allocator, const void* value);
typedef CFStringRef (*CFDictionaryCopyDescriptionCallBack)(const void* value);
typedef Boolean (*CFDictionaryEqualCallBack)(const void* a, const void* b);
typedef CFHashCode (*CFDictionaryHashCallBack)(const void* value);
/* Keys need both hash and equal: a lookup hashes the key to find candidates, then confirms a match
   with equal. */
typedef struct {
  CFIndex version;
  CFDictionaryRetainCallBack retain;
  CFDictionaryReleaseCallBack release;
  CFDictionaryCopyDescriptionCallBack copyDescription;
  CFDictionaryEqualCallBack equal;
  CFDictionaryHashCallBack hash;
} CFDictionaryKeyCallBacks;
/* Values carry no hash callback, because the dictionary never looks a value up. */
typedef struct {
  CFIndex version;
  CFDictionaryRetainCallBack retain;
  CFDictionaryReleaseCallBack release;
  CFDictionaryCopyDescriptionCallBack copyDescription;
  CFDictionaryEqualCallBack equal;
} CFDictionaryValueCallBacks;

/* Retain CF keys and values; keys compare with CFEqual and hash with CFHash. */
CF_EXPORT extern const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks;
/* Copies string keys as they are added, so changing a mutable string afterwards does not move its
   entry. */
CF_EXPORT extern const CFDictionaryKeyCallBacks kCFCopyStringDictionaryKeyCallBacks;
CF_EXPORT extern const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks;

typedef void (*CFDictionaryApplierFunction)(const void* key, const void* value, void* context);

CF_EXPORT CFTypeID CFDictionaryGetTypeID(void);
/* Reads keys and values pairwise from the two arrays, numValues of each; the result is owned by
   the caller (Create rule). */
CF_EXPORT CFDictionaryRef CFDictionaryCreate(CFAllocatorRef alloc, const void** keys,
                                             const void** values, CFIndex numValues,
                                             const CFDictionaryKeyCallBacks* keyCallBacks,
                                             const CFDictionaryValueCallBacks* valueCallBacks);
CF_EXPORT CFMutableDictionaryRef CFDictionaryCreateMutable(
    CFAllocatorRef alloc, CFIndex capacity, const CFDictionaryKeyCallBacks* keyCallBacks,
    const CFDictionaryValueCallBacks* valueCallBacks);
/* Returns a new mutable dictionary holding dict's entries, owned by the caller. */
CF_EXPORT CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFAllocatorRef alloc,
                                                               CFIndex capacity,
                                                               CFDictionaryRef dict);
CF_EXPORT CFIndex CFDictionaryGetCount(CFDictionaryRef dict);
/* Returns NULL both when key is absent and when its stored value is NULL;
   CFDictionaryGetValueIfPresent tells the two cases apart. */
CF_EXPORT const void* CFDictionaryGetValue(CFDictionaryRef dict, const void* key);
/* Returns whether key is present, and writes its value to *value only when it is. */
CF_EXPORT Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dict, const void* key,
                                                const void** value);
CF_EXPORT Boolean CFDictionaryContainsKey(CFDictionaryRef dict, const void* key);
/* Keys and values in the dictionary's order (the order of first insertion). */
CF_EXPORT void CFDictionaryGetKeysAndValues(CFDictionaryRef dict, const void** keys,
                                            const void** values);
/* Calls applier for every entry, in the dictionary's order.  The applier must not change the
   dictionary. */
CF_EXPORT void CFDictionaryApplyFunction(CFDictionaryRef dict, CFDictionaryApplierFunction applier,
                                         void* context);
/* Replaces the value of an existing key, or adds a new entry when the key is absent. */
CF_EXPORT void CFDictionarySetValue(CFMutableDictionaryRef dict, const void* key,
                                    const void* value);
/* Adds only when key is absent; an existing entry keeps its old value. */
CF_EXPORT void CFDictionaryAddValue(CFMutableDictionaryRef dict, const void* key,
                                    const void* value);
/* A missing key is not an error: the dictionary is left unchanged. */
CF_EXPORT void CFDictionaryRemoveValue(CFMutableDictionaryRef dict, const void* key);
CF_EXPORT void CFDictionaryRemoveAllValues(CFMutableDictionaryRef dict);

CF_EXTERN_C_END
