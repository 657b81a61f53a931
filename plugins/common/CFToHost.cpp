/*
 * Converts CoreFoundation values into host objects: GetCFTypeAsVariant dispatches on the CF type
 * ID to one converter per type, and arrays and dictionaries call back into it for their elements.
 * Dictionaries are filled through MyCFDictionaryApplierFunction, which caches the target
 * Dictionary's setter in the globals LastDictionary and LastDictionarySetter; ConvertDictionary
 * clears that cache once each dictionary is done. URLs become FolderItems by up to three routes,
 * the second using the host's GetTrueFolderItem, which is looked up lazily once. Errors either
 * give a Nil HostObject or raise a host exception.
 */
#include "CFToHost.h"

#include <CoreServices/Files.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "HostExceptions.h"
#include "HostStrings.h"
#include "tde/Handles.h"

REALobjectStruct LastDictionary = nullptr;
REALDictionarySetter LastDictionarySetter = nullptr;
REALGetTrueFolderItemProc GetTrueFolderItem = nullptr;
// Set after the first lookup, whether or not it found the method, so a missing method is not
// looked up again.
bool doneGetTrueFolderItem = false;

namespace {

constexpr int32_t kObjectArrayType = 4;
constexpr int32_t kNativePathMode = 3;
// 28 / 4 is word 7, so on an 8-byte REALword the slot pointer is read 56 bytes into the array.
constexpr REALword kArraySlotsWord = 28 / 4;  // the element-slot pointer of older hosts' arrays

// Three routes are tried in turn: parent folder plus name, then the POSIX path through
// GetTrueFolderItem, then an FSSpec; Nil only when all of them fail.
HostObject FolderItemOfExistingItem(const FSRef& ref) {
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
  // A path that does not fit the 4096-byte buffer fails here, and the FSSpec route is tried
  // instead.
  if (FSRefMakePath(&ref, reinterpret_cast<UInt8*>(path), sizeof path) == noErr) {
    HostString text = REALBuildUnicodeString(path, int64_t(std::strlen(path)), kREALEncodingUTF8);
    if (!doneGetTrueFolderItem) {
      GetTrueFolderItem = reinterpret_cast<REALGetTrueFolderItemProc>(REALLoadFrameworkMethod(
          REALHostMethodRow<REALHostMethod::GetTrueFolderItem>::kDeclaration));
      doneGetTrueFolderItem = true;
    }
    if (GetTrueFolderItem) {
      if (auto item = HostObject::Adopt(GetTrueFolderItem(text.get(), kNativePathMode)))
        return item;
    }
  }

  FSSpec spec{};
  if (FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &spec, nullptr) == noErr)
    return REALFolderItemFromFSSpec(&spec);
  return {};
}

// An item that does not exist yet, in a folder that does.
HostObject FolderItemOfNewItem(CFURLRef url) {
  // The parent folder must exist; a missing parent or leaf name gives Nil.
  tde::CFRef<CFURLRef> parentURL(CFURLCreateCopyDeletingLastPathComponent(nullptr, url));
  FSRef parent{};
  bool haveParent = parentURL && CFURLGetFSRef(parentURL.get(), &parent);
  tde::CFRef<CFStringRef> leaf(CFURLCopyLastPathComponent(url));
  if (!haveParent || !leaf) return {};
  // The name is handed over as it stands.  Linux file systems keep names byte for byte, so the
  // decomposed form that HFS+ expects would name a different file here.
  HFSUniStr255 name{};
  CFIndex n = CFStringGetLength(leaf.get());
  // HFSUniStr255 holds at most 255 UTF-16 units, so a longer name is cut short.
  if (n > 255) n = 255;
  name.length = UInt16(n);
  CFStringGetCharacters(leaf.get(), CFRangeMake(0, n), name.unicode);
  return REALFolderItemFromParentFSRef(&parent, &name);
}

HostObject ConvertURL(CFURLRef url) {
  FSRef ref{};
  HostObject item =
      CFURLGetFSRef(url, &ref) ? FolderItemOfExistingItem(ref) : FolderItemOfNewItem(url);
  if (item) return item;
  // Last resort: the absolute URL is returned as a string Variant rather than a FolderItem.
  tde::CFRef<CFURLRef> absolute(CFURLCopyAbsoluteURL(url));
  if (!absolute) return {};
  HostString text = CFString2RBString(CFURLGetString(absolute.get()));
  if (!text) return {};
  return REALNewVariantString(text.get());
}

HostObject ConvertNumber(CFNumberRef n) {
  double d;
  // Floating point types become Doubles; integers of up to 4 bytes become Integers, so a 32-bit
  // locationID arrives as an Integer, and wider ones become Int64 even when the value is small.
  if (CFNumberIsFloatType(n) && CFNumberGetValue(n, kCFNumberDoubleType, &d))
    return REALNewVariantDouble(d);
  // The 32-bit "long" of the original platform is kCFNumberSInt32Type here.
  int32_t i;
  if (CFNumberGetByteSize(n) <= 4 && CFNumberGetValue(n, kCFNumberSInt32Type, &i))
    return REALNewVariantInteger(i);
  int64_t l;
  if (CFNumberGetValue(n, kCFNumberSInt64Type, &l)) return REALNewVariantInt64(l);
  return {};
}

bool HostExposesArraySlots(REALobjectStruct array, REALobjectStruct*& slots) {
  // Hosts from 2016.0 onward always go through the array setter.
  if (gHostVersion >= 2016.0) return false;
  REALword word;
  std::memcpy(&word, reinterpret_cast<const char*>(array) + kArraySlotsWord * sizeof(REALword),
              sizeof word);
  slots = reinterpret_cast<REALobjectStruct*>(word);
  return slots != nullptr;
}

HostObject ConvertArray(CFArrayRef a) {
  const CFIndex n = CFArrayGetCount(a);
  // REALCreateArray takes the upper bound, so n elements give n - 1, and an empty CF array gives
  // -1.
  HostObject array = REALCreateArray(kObjectArrayType, int32_t(n - 1));
  if (!array) return {};
  for (CFIndex j = 0; j < n; ++j) {
    HostObject element = GetCFTypeAsVariant(CFArrayGetValueAtIndex(a, j));
    int32_t ubound = REALGetArrayUBound(array.get());
    // An element past the host array's bound raises an exception and is skipped, while the loop
    // goes on.
    if (ubound < j) {
      RaiseOutOfBoundsException(j, int64_t(ubound) + 1);
      continue;
    }
    REALobjectStruct* slots = nullptr;
    if (!HostExposesArraySlots(array.get(), slots)) {
      if (REALArraySetProc set = REALSetArrayValueObject(array.get()))
        set(array.get(), element.get(), int32_t(j));
    } else {
      // The slot holds a reference of its own, and drops the one it held before.
      HostObject old = HostObject::Adopt(slots[j]);
      slots[j] = HostObject::Borrow(element.get()).Detach();
    }
  }
  return array;
}

HostObject ConvertString(CFStringRef s) {
  HostString text = CFString2RBString(s);
  if (!text) return {};
  return REALNewVariantString(text.get());
}

void RaiseNoMemoryBlock(CFIndex length) {
  char message[200] = {};
  // snprintf truncates the message to the 199 characters of the buffer.
  std::snprintf(message, sizeof message,
                "Failed to allocate a memoryblock with %" PRId64 " bytes in size.",
                int64_t(length));
  RaiseException("OutOfMemoryException", message);
}

HostObject ConvertData(CFDataRef data) {
  const UInt8* bytes = CFDataGetBytePtr(data);
  const CFIndex length = CFDataGetLength(data);
  // Empty data gives Nil without raising anything.
  if (!bytes || length <= 0) return {};
  try {
    // Sizes above 0x7FFFFFFE are not passed to the int32 allocator; they are treated as a failed
    // allocation.
    HostObject block =
        length > 0x7FFFFFFE ? HostObject() : REALNewMemoryBlockOriginal(int32_t(length));
    void* to = block ? REALMemoryBlockGetPtr(block.get()) : nullptr;
    if (!to) {
      block.Reset();
      RaiseNoMemoryBlock(length);
      return {};
    }
    std::memcpy(to, bytes, size_t(length));
    return block;
  } catch (const std::bad_alloc&) {
    RaiseNoMemoryBlock(length);
    return {};
  }
}

HostObject ConvertDate(CFDateRef date) {
  CFGregorianDate g = CFAbsoluteTimeGetGregorianDate(CFDateGetAbsoluteTime(date), nullptr);
  const int32_t year = g.year, month = g.month, day = g.day, hour = g.hour, minute = g.minute;
  // Fractional seconds are dropped: 59.9 gives 59. With a null time zone, CF gives the date in
  // GMT.
  const int32_t second = int32_t(std::trunc(g.second));
  HostObject d = REALnewInstance("Date");
  if (!d) return {};
  using Row = REALHostMethodRow<REALHostMethod::DateSet>;
  auto set = reinterpret_cast<Row::Function>(REALLoadObjectMethod(d.get(), Row::kDeclaration));
  // The host's Date setter is used when it exists; otherwise each property is set by name.
  if (set) {
    set(d.get(), year, month, day, hour, minute, second);
  } else {
    REALSetPropValueInteger(d.get(), "Year", year);
    REALSetPropValueInteger(d.get(), "Month", month);
    REALSetPropValueInteger(d.get(), "Day", day);
    REALSetPropValueInteger(d.get(), "Hour", hour);
    REALSetPropValueInteger(d.get(), "Minute", minute);
    REALSetPropValueInteger(d.get(), "Second", second);
  }
  return d;
}

}  // namespace

HostObject ConvertDictionary(CFDictionaryRef d) {
  HostObject dict = REALnewInstance("Dictionary");
  if (!dict) return {};
  CFDictionaryApplyFunction(d, MyCFDictionaryApplierFunction, dict.get());
  // Clearing the cache makes the next applier call reload its setter, including the outer
  // dictionary's after a nested one has finished.
  LastDictionary = nullptr;
  return dict;
}

HostObject GetCFTypeAsVariant(CFTypeRef value) {
  // Null and kCFNull both give Nil, as do any CF types not handled below.
  if (!value || value == kCFNull) return {};
  const CFTypeID type = CFGetTypeID(value);
  if (type == CFURLGetTypeID()) return ConvertURL(static_cast<CFURLRef>(value));
  if (type == CFBooleanGetTypeID())
    return REALNewVariantBoolean(CFBooleanGetValue(static_cast<CFBooleanRef>(value)));
  if (type == CFNumberGetTypeID()) return ConvertNumber(static_cast<CFNumberRef>(value));
  if (type == CFArrayGetTypeID()) return ConvertArray(static_cast<CFArrayRef>(value));
  if (type == CFNullGetTypeID()) return {};
  if (type == CFDictionaryGetTypeID())
    return ConvertDictionary(static_cast<CFDictionaryRef>(value));
  if (type == CFStringGetTypeID()) return ConvertString(static_cast<CFStringRef>(value));
  if (type == CFDataGetTypeID()) return ConvertData(static_cast<CFDataRef>(value));
  if (type == CFDateGetTypeID()) return ConvertDate(static_cast<CFDateRef>(value));
  return {};
}

void MyCFDictionaryApplierFunction(const void* key, const void* value, void* context) {
  auto dict = static_cast<REALobjectStruct>(context);
  // A null value is still stored, converted to Nil; only a null key or context is ignored.
  if (!key || !dict) return;
  // Converting a nested dictionary fills and then clears LastDictionary, so convert first.
  HostObject hostValue = GetCFTypeAsVariant(value);
  HostObject hostKey = GetCFTypeAsVariant(key);
  // The setter is looked up once per dictionary and reused for every later entry of that same
  // dictionary.
  if (dict != LastDictionary) {
    LastDictionary = dict;
    LastDictionarySetter = reinterpret_cast<REALDictionarySetter>(REALLoadObjectMethod(
        dict, REALHostMethodRow<REALHostMethod::DictionarySetValue>::kDeclaration));
  }
  if (LastDictionarySetter) LastDictionarySetter(dict, hostKey.get(), hostValue.get());
}
