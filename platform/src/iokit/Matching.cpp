/*
 * Decides whether a registry entry satisfies a matching dictionary, and implements the IOKit calls
 * that build such a dictionary and list the present USB devices that satisfy one. Matches walks
 * the dictionary with MatchOne, which shares a MatchState and stops judging after the first failed
 * key.
 */
#include "Matching.h"

#include <string>

#include "CoreFoundation/CFString.h"
#include "tde/Handles.h"

namespace tdeio {
namespace {

struct MatchState {
  const Entry* entry;
  bool ok;
};

std::string Utf8(CFStringRef s) {
  char buf[512];
  // Strings that do not fit the 512-byte buffer, or fail to convert, become empty.
  return s && CFStringGetCString(s, buf, sizeof buf, kCFStringEncodingUTF8) ? buf : "";
}

void MatchOne(const void* key, const void* value, void* context) {
  auto* st = static_cast<MatchState*>(context);
  if (!st->ok) return;
  // A non-string key makes the whole dictionary fail.
  if (CFGetTypeID(key) != CFStringGetTypeID()) {
    st->ok = false;
    return;
  }
  const std::string k = Utf8(static_cast<CFStringRef>(key));
  if (k == kIOProviderClassKey) {
    st->ok = CFGetTypeID(value) == CFStringGetTypeID() &&
             st->entry->ConformsTo(Utf8(static_cast<CFStringRef>(value)));
    return;
  }
  const void* mine = CFDictionaryGetValue(st->entry->Rec().properties.get(), key);
  st->ok = mine && CFEqual(mine, value);
}

}  // namespace

bool Matches(const Entry& entry, CFDictionaryRef matching) {
  // An empty dictionary matches every device, since ok starts true.
  if (!matching || entry.Rec().kind != Record::Kind::Device) return false;
  MatchState st{&entry, true};
  CFDictionaryApplyFunction(matching, MatchOne, &st);
  return st.ok;
}

}  // namespace tdeio

using namespace tdeio;

extern "C" {

CFMutableDictionaryRef IOServiceMatching(const char* name) {
  if (!name) return nullptr;
  tde::CFRef<CFMutableDictionaryRef> d(CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  tde::CFRef<CFStringRef> value(CFStringCreateWithCString(nullptr, name, kCFStringEncodingUTF8));
  if (!d || !value) return nullptr;
  CFDictionarySetValue(d.get(), CFSTR(kIOProviderClassKey), value.get());
  return d.Detach();
}

kern_return_t IOServiceGetMatchingServices(mach_port_t, CFDictionaryRef matching,
                                           io_iterator_t* existing) {
  // Takes over the caller's reference to matching, which is released on every path, including bad
  // arguments.
  tde::CFRef<CFDictionaryRef> consumed(matching);  // whatever the outcome
  kern_return_t r = kIOReturnBadArgument;
  if (existing) *existing = IO_OBJECT_NULL;
  if (existing && matching) {
    r = Guard([&] {
      // The iterator's number starts with one user reference, which the caller drops with
      // IOObjectRelease.
      auto it = std::make_shared<Iterator>();
      for (auto& record : ScanUsbDevices()) {
        auto entry = std::make_shared<Entry>(record, nullptr);
        if (Matches(*entry, matching)) it->Push(entry);
      }
      *existing = Acquire(it);
      return kIOReturnSuccess;
    });
  }
  return r;
}

}  // extern "C"
