/*
 * Implements CFArray as a vector of raw pointers plus the caller's callbacks. Every value enters
 * through Keep (the retain callback, if any) and leaves through Drop (the release callback, if
 * any), so the callbacks decide whether a slot owns a reference or holds a bare pointer. Indexes
 * outside the array are ignored rather than reported.
 */
#include <vector>

#include "CFInternal.h"

struct __CFArray : tdecf::Object {
  static constexpr CFTypeID kTypeID = tdecf::kArrayType;
  // Without callbacks the all-null default stays: values are neither retained nor released, and
  // equality falls back to pointer identity.
  __CFArray(const CFArrayCallBacks* cb, bool m) : isMutable(m) {
    if (cb) callbacks = *cb;
  }
  ~__CFArray() override {
    for (auto* v : values) Drop(v);
  }
  CFTypeID TypeID() const override { return kTypeID; }
  // CFEqual has already matched the type IDs, so the cast holds; each slot is compared with this
  // array's equal callback.
  bool Equal(const Object& o) const override {
    auto& a = static_cast<const __CFArray&>(o);
    if (a.values.size() != values.size()) return false;
    for (size_t k = 0; k < values.size(); ++k) {
      bool same =
          callbacks.equal ? callbacks.equal(values[k], a.values[k]) : values[k] == a.values[k];
      if (!same) return false;
    }
    return true;
  }
  // Only the count feeds the hash, so equal arrays always hash alike, though every array of one
  // length collides.
  CFHashCode Hash() const override { return values.size(); }
  const void* Keep(const void* v) const {
    return callbacks.retain ? callbacks.retain(nullptr, v) : v;
  }
  void Drop(const void* v) const {
    if (callbacks.release) callbacks.release(nullptr, v);
  }

  CFArrayCallBacks callbacks{0, nullptr, nullptr, nullptr, nullptr};
  std::vector<const void*> values;
  bool isMutable;
};

namespace {
__CFArray* Arr(CFTypeRef a) { return tdecf::As<__CFArray>(a); }
__CFArray* MutableArr(CFTypeRef a) { return tdecf::AsMutable<__CFArray>(a); }
}  // namespace

extern "C" {

const CFArrayCallBacks kCFTypeArrayCallBacks = {0, tdecf::RetainCF, tdecf::ReleaseCF,
                                                tdecf::DescribeCF, tdecf::EqualCF};

CFTypeID CFArrayGetTypeID(void) { return tdecf::kArrayType; }

CFArrayRef CFArrayCreate(CFAllocatorRef, const void** values, CFIndex numValues,
                         const CFArrayCallBacks* callBacks) {
  // A negative count, or a positive count with no values, gives NULL; a zero count with a NULL
  // pointer makes an empty array.
  if (numValues < 0 || (numValues > 0 && !values)) return nullptr;
  auto* a = new (std::nothrow) __CFArray(callBacks, false);
  if (!a) return nullptr;
  for (CFIndex k = 0; k < numValues; ++k) a->values.push_back(a->Keep(values[k]));
  return a;
}

CFArrayRef CFArrayCreateCopy(CFAllocatorRef, CFArrayRef array) {
  auto* src = Arr(array);
  if (!src) return nullptr;
  // The copy takes the source's callbacks, so each value gains one reference through the same
  // retain; the copy is immutable.
  auto* a = new (std::nothrow) __CFArray(&src->callbacks, false);
  if (!a) return nullptr;
  for (auto* v : src->values) a->values.push_back(a->Keep(v));
  return a;
}

CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef, CFIndex, const CFArrayCallBacks* callBacks) {
  return new (std::nothrow) __CFArray(callBacks, true);
}

CFIndex CFArrayGetCount(CFArrayRef array) {
  auto* a = Arr(array);
  return a ? CFIndex(a->values.size()) : 0;
}

const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex idx) {
  auto* a = Arr(array);
  // Out of range gives NULL, which a caller cannot tell apart from a stored NULL.
  if (!a || idx < 0 || size_t(idx) >= a->values.size()) return nullptr;
  return a->values[size_t(idx)];
}

Boolean CFArrayContainsValue(CFArrayRef array, CFRange range, const void* value) {
  auto* a = Arr(array);
  if (!a) return false;
  // Only the part of the range inside the array is scanned: with three values, range {1, 5} checks
  // indexes 1 and 2; a range starting below zero stops at once.
  for (CFIndex k = range.location; k < range.location + range.length; ++k) {
    if (k < 0 || size_t(k) >= a->values.size()) break;
    const void* v = a->values[size_t(k)];
    if (v == value || (a->callbacks.equal && a->callbacks.equal(v, value))) return true;
  }
  return false;
}

void CFArrayApplyFunction(CFArrayRef array, CFRange range, CFArrayApplierFunction applier,
                          void* context) {
  auto* a = Arr(array);
  if (!a || !applier) return;
  for (CFIndex k = range.location; k < range.location + range.length; ++k) {
    if (k < 0 || size_t(k) >= a->values.size()) break;
    applier(a->values[size_t(k)], context);
  }
}

void CFArrayAppendValue(CFMutableArrayRef array, const void* value) {
  if (auto* a = MutableArr(array)) a->values.push_back(a->Keep(value));
}

void CFArrayInsertValueAtIndex(CFMutableArrayRef array, CFIndex idx, const void* value) {
  auto* a = MutableArr(array);
  // An index equal to the count is allowed and appends.
  if (!a || idx < 0 || size_t(idx) > a->values.size()) return;
  a->values.insert(a->values.begin() + idx, a->Keep(value));
}

void CFArraySetValueAtIndex(CFMutableArrayRef array, CFIndex idx, const void* value) {
  auto* a = MutableArr(array);
  if (!a || idx < 0 || size_t(idx) > a->values.size()) return;
  if (size_t(idx) == a->values.size()) {
    a->values.push_back(a->Keep(value));
    return;
  }
  // The new value is kept before the old one is dropped, so setting a slot to the value it already
  // holds never releases it to zero in between.
  const void* old = a->values[size_t(idx)];
  a->values[size_t(idx)] = a->Keep(value);
  a->Drop(old);
}

void CFArrayRemoveValueAtIndex(CFMutableArrayRef array, CFIndex idx) {
  auto* a = MutableArr(array);
  if (!a || idx < 0 || size_t(idx) >= a->values.size()) return;
  const void* old = a->values[size_t(idx)];
  // The value is erased before its release callback runs, so that callback never finds it still in
  // the array.
  a->values.erase(a->values.begin() + idx);
  a->Drop(old);
}

void CFArrayRemoveAllValues(CFMutableArrayRef array) {
  auto* a = MutableArr(array);
  if (!a) return;
  // The values are moved out first, so the array is already empty while the release callbacks run;
  // clear gives the moved-from vector a known empty state.
  auto old = std::move(a->values);
  a->values.clear();
  for (auto* v : old) a->Drop(v);
}

}  // extern "C"
