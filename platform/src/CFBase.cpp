/*
 * Gives every CF object its base: an atomic reference count, a process-wide tally of live objects
 * that tests read through TDECFGetLiveCount, and the C entry points that forward retain, release,
 * equality, hashing and description to the object's virtual methods. Immortal objects, such as the
 * single kCFNull instance, ignore retain and release and are left out of the tally.
 */
#include <cstdio>

#include "CFInternal.h"

namespace tdecf {
namespace {
// Objects constructed and not yet destroyed, minus those made immortal; relaxed ordering is enough
// for a tally.
std::atomic<long> g_live{0};
}

Object::Object() { g_live.fetch_add(1, std::memory_order_relaxed); }
Object::~Object() {
  // An immortal object was subtracted when it became immortal, so it is not subtracted again here.
  if (!immortal_) g_live.fetch_sub(1, std::memory_order_relaxed);
}

void Object::Retain() noexcept {
  if (!immortal_) refs_.fetch_add(1, std::memory_order_relaxed);
}

void Object::Release() noexcept {
  if (immortal_) return;
  // The release that takes the count from 1 to 0 deletes the object; acq_rel makes writes made
  // under earlier references visible to the destructor.
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void Object::MakeImmortal() noexcept {
  if (!immortal_) g_live.fetch_sub(1, std::memory_order_relaxed);
  immortal_ = true;
}

std::string Object::Describe() const {
  char buf[64];
  std::snprintf(buf, sizeof buf, "<CFType %lu %p>", TypeID(), static_cast<const void*>(this));
  return buf;
}

}  // namespace tdecf

struct __CFNull : tdecf::Object {
  static constexpr CFTypeID kTypeID = tdecf::kNullType;
  // Becoming immortal in the constructor undoes that constructor's increment, so the static
  // instance never shows as live and no release can delete it.
  __CFNull() { MakeImmortal(); }
  CFTypeID TypeID() const override { return kTypeID; }
  std::string Describe() const override { return "<CFNull>"; }
};

namespace {
__CFNull g_null;
}

extern "C" {

const CFAllocatorRef kCFAllocatorNull = nullptr;
const CFNullRef kCFNull = &g_null;

CFTypeID CFNullGetTypeID(void) { return tdecf::kNullType; }

CFTypeRef CFRetain(CFTypeRef cf) {
  if (cf) tdecf::Obj(cf)->Retain();
  return cf;
}

void CFRelease(CFTypeRef cf) {
  if (cf) tdecf::Obj(cf)->Release();
}

CFIndex CFGetRetainCount(CFTypeRef cf) { return cf ? tdecf::Obj(cf)->RefCount() : 0; }

CFTypeID CFGetTypeID(CFTypeRef cf) { return cf ? tdecf::Obj(cf)->TypeID() : 0; }

Boolean CFEqual(CFTypeRef a, CFTypeRef b) {
  if (a == b) return true;
  if (!a || !b) return false;
  auto* oa = tdecf::Obj(a);
  auto* ob = tdecf::Obj(b);
  // Equal runs only when both type IDs match, which lets each type's Equal cast its argument to
  // its own type.
  return oa->TypeID() == ob->TypeID() && oa->Equal(*ob);
}

CFHashCode CFHash(CFTypeRef cf) { return cf ? tdecf::Obj(cf)->Hash() : 0; }

CFStringRef CFCopyDescription(CFTypeRef cf) {
  // A NULL object is described as "(null)".
  return tdecf::NewStringUtf8(cf ? tdecf::Obj(cf)->Describe() : std::string("(null)"));
}

CFStringRef CFCopyTypeIDDescription(CFTypeID type) {
  const char* name = "CFType";
  // Any ID not listed, unknown ones included, is named "CFType".
  switch (type) {
    case tdecf::kStringType:
      name = "CFString";
      break;
    case tdecf::kNullType:
      name = "CFNull";
      break;
    case tdecf::kDictionaryType:
      name = "CFDictionary";
      break;
    case tdecf::kArrayType:
      name = "CFArray";
      break;
    case tdecf::kDataType:
      name = "CFData";
      break;
    case tdecf::kBooleanType:
      name = "CFBoolean";
      break;
    case tdecf::kNumberType:
      name = "CFNumber";
      break;
    case tdecf::kURLType:
      name = "CFURL";
      break;
    case tdecf::kUUIDType:
      name = "CFUUID";
      break;
    case tdecf::kDateType:
      name = "CFDate";
      break;
    case tdecf::kRunLoopType:
      name = "CFRunLoop";
      break;
    case tdecf::kRunLoopSourceType:
      name = "CFRunLoopSource";
      break;
    case tdecf::kRunLoopTimerType:
      name = "CFRunLoopTimer";
      break;
    case tdecf::kFileDescriptorType:
      name = "CFFileDescriptor";
      break;
  }
  return tdecf::NewStringUtf8(name);
}

CFIndex TDECFGetLiveCount(void) { return tdecf::g_live.load(); }

}  // extern "C"
