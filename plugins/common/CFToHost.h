// CoreFoundation values as host values: registry properties of devices become Variants,
// arrays, Dictionaries, Dates, MemoryBlocks and FolderItems of the host.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include "HostCallbacks.h"
#include "REALplugin.h"

using REALDictionarySetter = REALHostMethodRow<REALHostMethod::DictionarySetValue>::Function;
using REALGetTrueFolderItemProc = REALHostMethodRow<REALHostMethod::GetTrueFolderItem>::Function;

// The host Dictionary being filled and its setter, looked up once per dictionary.  Whoever
// applies MyCFDictionaryApplierFunction sets LastDictionary to null afterwards.
extern REALobjectStruct LastDictionary;
extern REALDictionarySetter LastDictionarySetter;
// The host's global "GetTrueFolderItem", looked up once for the life of the library.
extern REALGetTrueFolderItemProc GetTrueFolderItem;
extern bool doneGetTrueFolderItem;

// A new host value for the CF value, or Nil.  The CF value is not consumed.
HostObject GetCFTypeAsVariant(CFTypeRef value);
// A new host Dictionary of the dictionary's entries, converted; Nil when the host makes none.
HostObject ConvertDictionary(CFDictionaryRef d);
// CFDictionaryApplyFunction applier: stores key and value, converted, in the host Dictionary
// given as the context.
void MyCFDictionaryApplierFunction(const void* key, const void* value, void* context);
