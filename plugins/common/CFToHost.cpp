#include "CFToHost.h"

#include <CoreServices/Files.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "HostCallbacks.h"
#include "HostExceptions.h"
#include "HostStrings.h"

REALobjectStruct LastDictionary = nullptr;
REALDictionarySetter LastDictionarySetter = nullptr;
REALGetTrueFolderItemProc GetTrueFolderItem = nullptr;
bool doneGetTrueFolderItem = false;

namespace {

constexpr int32_t kObjectArrayType = 4;
constexpr int32_t kNativePathMode = 3;
constexpr REALword kArraySlotsWord = 28 / 4;  // the element-slot pointer of older hosts' arrays

REALobjectStruct FolderItemOfExistingItem(const FSRef& ref) {
  FSCatalogInfo info{};
  FSRef parent{};
  if (FSGetCatalogInfo(&ref, kFSCatInfoNodeID, &info, nullptr, nullptr, &parent) == noErr) {
    if (info.nodeID == fsRtDirID) std::memset(&parent, 0, sizeof parent);  // a volume's root
    HFSUniStr255 name{};
    OSErr named = FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, &name, nullptr, nullptr);
    OSErr parentOk = FSGetCatalogInfo(&parent, kFSCatInfoNone, nullptr, nullptr, nullptr, nullptr);
    if (named == noErr && parentOk == noErr) return REALFolderItemFromParentFSRef(&parent, &name);
  }

  char path[4096] = {};
  if (FSRefMakePath(&ref, reinterpret_cast<UInt8*>(path), sizeof path) == noErr) {
    REALstringStruct text =
        REALBuildUnicodeString(path, int64_t(std::strlen(path)), kREALEncodingUTF8);
    if (!doneGetTrueFolderItem) {
      GetTrueFolderItem = reinterpret_cast<REALGetTrueFolderItemProc>(REALLoadFrameworkMethod(
          REALHostMethodRow<REALHostMethod::GetTrueFolderItem>::kDeclaration));
      doneGetTrueFolderItem = true;
    }
    REALobjectStruct item = GetTrueFolderItem ? GetTrueFolderItem(text, kNativePathMode) : nullptr;
    if (text) REALUnlockString(text);
    if (item) return item;
  }

  FSSpec spec{};
  if (FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &spec, nullptr) == noErr)
    return REALFolderItemFromFSSpec(&spec);
  return nullptr;
}

// An item that does not exist yet, in a folder that does.
REALobjectStruct FolderItemOfNewItem(CFURLRef url) {
  CFURLRef parentURL = CFURLCreateCopyDeletingLastPathComponent(nullptr, url);
  FSRef parent{};
  bool haveParent = parentURL && CFURLGetFSRef(parentURL, &parent);
  CFStringRef leaf = CFURLCopyLastPathComponent(url);
  REALobjectStruct item = nullptr;
  if (haveParent && leaf) {
    // The name is handed over as it stands.  Linux file systems keep names byte for byte, so
    // the decomposed form that HFS+ expects would name a different file here.
    HFSUniStr255 name{};
    CFIndex n = CFStringGetLength(leaf);
    if (n > 255) n = 255;
    name.length = UInt16(n);
    CFStringGetCharacters(leaf, CFRangeMake(0, n), name.unicode);
    item = REALFolderItemFromParentFSRef(&parent, &name);
  }
  if (leaf) CFRelease(leaf);
  if (parentURL) CFRelease(parentURL);
  return item;
}

REALobjectStruct ConvertURL(CFURLRef url) {
  FSRef ref{};
  REALobjectStruct item =
      CFURLGetFSRef(url, &ref) ? FolderItemOfExistingItem(ref) : FolderItemOfNewItem(url);
  if (item) return item;
  CFURLRef absolute = CFURLCopyAbsoluteURL(url);
  if (!absolute) return nullptr;
  REALstringStruct text = CFString2RBString(CFURLGetString(absolute));
  CFRelease(absolute);
  if (!text) return nullptr;
  REALobjectStruct v = REALNewVariantString(text);
  REALUnlockString(text);
  return v;
}

REALobjectStruct ConvertNumber(CFNumberRef n) {
  double d;
  if (CFNumberIsFloatType(n) && CFNumberGetValue(n, kCFNumberDoubleType, &d))
    return REALNewVariantDouble(d);
  // The 32-bit "long" of the original platform is kCFNumberSInt32Type here.
  int32_t i;
  if (CFNumberGetByteSize(n) <= 4 && CFNumberGetValue(n, kCFNumberSInt32Type, &i))
    return REALNewVariantInteger(i);
  int64_t l;
  if (CFNumberGetValue(n, kCFNumberSInt64Type, &l)) return REALNewVariantInt64(l);
  return nullptr;
}

bool HostExposesArraySlots(REALobjectStruct array, REALobjectStruct*& slots) {
  if (gHostVersion >= 2016.0) return false;
  REALword word;
  std::memcpy(&word, reinterpret_cast<const char*>(array) + kArraySlotsWord * sizeof(REALword),
              sizeof word);
  slots = reinterpret_cast<REALobjectStruct*>(word);
  return slots != nullptr;
}

REALobjectStruct ConvertArray(CFArrayRef a) {
  const CFIndex n = CFArrayGetCount(a);
  REALobjectStruct array = REALCreateArray(kObjectArrayType, int32_t(n - 1));
  if (!array) return nullptr;
  for (CFIndex j = 0; j < n; ++j) {
    REALobjectStruct element = GetCFTypeAsVariant(CFArrayGetValueAtIndex(a, j));
    int32_t ubound = REALGetArrayUBound(array);
    if (ubound < j) {
      RaiseOutOfBoundsException(j, int64_t(ubound) + 1);
    } else {
      REALobjectStruct* slots = nullptr;
      if (!HostExposesArraySlots(array, slots)) {
        if (REALArraySetProc set = REALSetArrayValueObject(array)) set(array, element, int32_t(j));
      } else {
        if (element) REALLockObject(element);
        if (slots[j]) REALUnlockObject(slots[j]);
        slots[j] = element;
      }
    }
    if (element) REALUnlockObject(element);
  }
  return array;
}

REALobjectStruct ConvertDictionary(CFDictionaryRef d) {
  REALobjectStruct dict = REALnewInstance("Dictionary");
  if (!dict) return nullptr;
  CFDictionaryApplyFunction(d, MyCFDictionaryApplierFunction, dict);
  LastDictionary = nullptr;
  return dict;
}

REALobjectStruct ConvertString(CFStringRef s) {
  REALstringStruct text = CFString2RBString(s);
  if (!text) return nullptr;
  REALobjectStruct v = REALNewVariantString(text);
  REALUnlockString(text);
  return v;
}

void RaiseNoMemoryBlock(CFIndex length) {
  char message[200] = {};
  std::snprintf(message, sizeof message,
                "Failed to allocate a memoryblock with %" PRId64 " bytes in size.",
                int64_t(length));
  RaiseException("OutOfMemoryException", message);
}

REALobjectStruct ConvertData(CFDataRef data) {
  const UInt8* bytes = CFDataGetBytePtr(data);
  const CFIndex length = CFDataGetLength(data);
  if (!bytes || length <= 0) return nullptr;
  try {
    REALobjectStruct block =
        length > 0x7FFFFFFE ? nullptr : REALNewMemoryBlockOriginal(int32_t(length));
    void* to = block ? REALMemoryBlockGetPtr(block) : nullptr;
    if (!to) {
      if (block) REALUnlockObject(block);
      RaiseNoMemoryBlock(length);
      return nullptr;
    }
    std::memcpy(to, bytes, size_t(length));
    return block;
  } catch (const std::bad_alloc&) {
    RaiseNoMemoryBlock(length);
    return nullptr;
  }
}

REALobjectStruct ConvertDate(CFDateRef date) {
  CFGregorianDate g = CFAbsoluteTimeGetGregorianDate(CFDateGetAbsoluteTime(date), nullptr);
  const int32_t year = g.year, month = g.month, day = g.day, hour = g.hour, minute = g.minute;
  const int32_t second = int32_t(std::trunc(g.second));
  REALobjectStruct d = REALnewInstance("Date");
  if (!d) return nullptr;
  using Row = REALHostMethodRow<REALHostMethod::DateSet>;
  auto set = reinterpret_cast<Row::Function>(REALLoadObjectMethod(d, Row::kDeclaration));
  if (set) {
    set(d, year, month, day, hour, minute, second);
  } else {
    REALSetPropValueInteger(d, "Year", year);
    REALSetPropValueInteger(d, "Month", month);
    REALSetPropValueInteger(d, "Day", day);
    REALSetPropValueInteger(d, "Hour", hour);
    REALSetPropValueInteger(d, "Minute", minute);
    REALSetPropValueInteger(d, "Second", second);
  }
  return d;
}

}  // namespace

REALobjectStruct GetCFTypeAsVariant(CFTypeRef value) {
  if (!value || value == kCFNull) return nullptr;
  const CFTypeID type = CFGetTypeID(value);
  if (type == CFURLGetTypeID()) return ConvertURL(static_cast<CFURLRef>(value));
  if (type == CFBooleanGetTypeID())
    return REALNewVariantBoolean(CFBooleanGetValue(static_cast<CFBooleanRef>(value)));
  if (type == CFNumberGetTypeID()) return ConvertNumber(static_cast<CFNumberRef>(value));
  if (type == CFArrayGetTypeID()) return ConvertArray(static_cast<CFArrayRef>(value));
  if (type == CFNullGetTypeID()) return nullptr;
  if (type == CFDictionaryGetTypeID())
    return ConvertDictionary(static_cast<CFDictionaryRef>(value));
  if (type == CFStringGetTypeID()) return ConvertString(static_cast<CFStringRef>(value));
  if (type == CFDataGetTypeID()) return ConvertData(static_cast<CFDataRef>(value));
  if (type == CFDateGetTypeID()) return ConvertDate(static_cast<CFDateRef>(value));
  return nullptr;
}

void MyCFDictionaryApplierFunction(const void* key, const void* value, void* context) {
  auto dict = static_cast<REALobjectStruct>(context);
  if (!key || !dict) return;
  // Converting a nested dictionary fills and then clears LastDictionary, so convert first.
  REALobjectStruct hostValue = GetCFTypeAsVariant(value);
  REALobjectStruct hostKey = GetCFTypeAsVariant(key);
  if (dict != LastDictionary) {
    LastDictionary = dict;
    LastDictionarySetter = reinterpret_cast<REALDictionarySetter>(REALLoadObjectMethod(
        dict, REALHostMethodRow<REALHostMethod::DictionarySetValue>::kDeclaration));
  }
  if (LastDictionarySetter) LastDictionarySetter(dict, hostKey, hostValue);
  if (hostKey) REALUnlockObject(hostKey);
  if (hostValue) REALUnlockObject(hostValue);
}
