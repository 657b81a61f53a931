/*
 * Implements CF dictionaries as a vector of key/value pairs searched linearly. The key and value
 * call-back tables are copied in at creation and decide how entries are retained, released and
 * compared. Every change goes through Set, CFDictionaryRemoveValue or Clear, and each of them
 * pairs a retain with one release. Without call-backs, keys and values are raw pointers matched by
 * identity. Immutable and mutable dictionaries share one type and differ only in isMutable, which
 * MutableDict checks before any change.
 */
#include <utility>
#include <vector>

#include "CFInternal.h"

namespace {
using tdecf::DescribeCF;
using tdecf::EqualCF;
using tdecf::ReleaseCF;
using tdecf::RetainCF;
CFHashCode HashCF(const void* v) { return CFHash(v); }
// This is the key retain call-back of kCFCopyStringDictionaryKeyCallBacks: the dictionary stores
// its own copy of each string key, and ReleaseCF frees that copy later.
const void* CopyString(CFAllocatorRef, const void* v) {
  return CFStringCreateCopy(nullptr, static_cast<CFStringRef>(v));
}
}  // namespace

// Entries in the order of first insertion: device property dictionaries are small, so a
// linear search costs less than a hash table would.
struct __CFDictionary : tdecf::Object {
  static constexpr CFTypeID kTypeID = tdecf::kDictionaryType;
  __CFDictionary(const CFDictionaryKeyCallBacks* k, const CFDictionaryValueCallBacks* v, bool m)
      : isMutable(m) {
    // A null table leaves the all-null one, so entries are then neither retained nor released.
    if (k) keyCallbacks = *k;
    if (v) valueCallbacks = *v;
  }
  ~__CFDictionary() override { Clear(); }
  CFTypeID TypeID() const override { return kTypeID; }
  // Each key is looked up with the other dictionary's key call-backs, and values are compared with
  // this one's. Equal sizes plus a match for every key are enough, because Set never stores a key
  // twice.
  bool Equal(const Object& o) const override {
    auto& d = static_cast<const __CFDictionary&>(o);
    if (d.entries.size() != entries.size()) return false;
    for (auto& [k, v] : entries) {
      auto* other = d.Find(k);
      if (!other) return false;
      bool same =
          valueCallbacks.equal ? valueCallbacks.equal(v, other->second) : v == other->second;
      if (!same) return false;
    }
    return true;
  }
  // Equal dictionaries have equal counts, so the count is a hash consistent with Equal.
  CFHashCode Hash() const override { return entries.size(); }

  // Pointer identity is tried before the equal call-back, so a key always finds itself even
  // without call-backs.
  const std::pair<const void*, const void*>* Find(const void* key) const {
    for (auto& e : entries) {
      if (e.first == key || (keyCallbacks.equal && keyCallbacks.equal(e.first, key))) return &e;
    }
    return nullptr;
  }
  // replace decides whether an existing key gets the new value, and add decides whether a missing
  // key is inserted; SetValue passes both, AddValue passes only add. On replace the stored key is
  // kept, and the new value is retained before the old one is released, so setting the value
  // already stored does not free it in between.
  void Set(const void* key, const void* value, bool replace, bool add) {
    for (auto& e : entries) {
      if (e.first == key || (keyCallbacks.equal && keyCallbacks.equal(e.first, key))) {
        if (!replace) return;
        const void* old = e.second;
        e.second = KeepValue(value);
        DropValue(old);
        return;
      }
    }
    if (add) entries.emplace_back(KeepKey(key), KeepValue(value));
  }
  void Clear() {
    // The entries leave the dictionary before any release call-back runs, so a call-back that
    // reaches this dictionary finds it empty.
    auto old = std::move(entries);
    entries.clear();
    for (auto& [k, v] : old) {
      if (keyCallbacks.release) keyCallbacks.release(nullptr, k);
      DropValue(v);
    }
  }
  // With the copy-string key call-backs this returns a new string rather than the caller's
  // pointer, and Find then matches it through EqualCF.
  const void* KeepKey(const void* k) const {
    return keyCallbacks.retain ? keyCallbacks.retain(nullptr, k) : k;
  }
  const void* KeepValue(const void* v) const {
    return valueCallbacks.retain ? valueCallbacks.retain(nullptr, v) : v;
  }
  void DropValue(const void* v) const {
    if (valueCallbacks.release) valueCallbacks.release(nullptr, v);
  }

  CFDictionaryKeyCallBacks keyCallbacks{0, nullptr, nullptr, nullptr, nullptr, nullptr};
  CFDictionaryValueCallBacks valueCallbacks{0, nullptr, nullptr, nullptr, nullptr};
  std::vector<std::pair<const void*, const void*>> entries;
  bool isMutable;
};

namespace {
__CFDictionary* Dict(CFTypeRef d) { return tdecf::As<__CFDictionary>(d); }
__CFDictionary* MutableDict(CFTypeRef d) { return tdecf::AsMutable<__CFDictionary>(d); }
}  // namespace

extern "C" {

const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks = {0,          RetainCF, ReleaseCF,
                                                                DescribeCF, EqualCF,  HashCF};
const CFDictionaryKeyCallBacks kCFCopyStringDictionaryKeyCallBacks = {
    0, CopyString, ReleaseCF, DescribeCF, EqualCF, HashCF};
const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks = {0, RetainCF, ReleaseCF,
                                                                    DescribeCF, EqualCF};

CFTypeID CFDictionaryGetTypeID(void) { return tdecf::kDictionaryType; }

CFDictionaryRef CFDictionaryCreate(CFAllocatorRef, const void** keys, const void** values,
                                   CFIndex numValues, const CFDictionaryKeyCallBacks* keyCallBacks,
                                   const CFDictionaryValueCallBacks* valueCallBacks) {
  if (numValues < 0 || (numValues > 0 && (!keys || !values))) return nullptr;
  auto* d = new (std::nothrow) __CFDictionary(keyCallBacks, valueCallBacks, false);
  if (!d) return nullptr;
  // Duplicate keys collapse: keys {a, a} with values {1, 2} give one entry, a -> 2.
  for (CFIndex k = 0; k < numValues; ++k) d->Set(keys[k], values[k], true, true);
  return d;
}

CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef, CFIndex,
                                                 const CFDictionaryKeyCallBacks* keyCallBacks,
                                                 const CFDictionaryValueCallBacks* valueCallBacks) {
  return new (std::nothrow) __CFDictionary(keyCallBacks, valueCallBacks, true);
}

CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFAllocatorRef, CFIndex,
                                                     CFDictionaryRef dict) {
  auto* src = Dict(dict);
  if (!src) return nullptr;
  // The copy uses the source's call-backs and retains each key and value once more through them;
  // with copying string keys, every key is copied again.
  auto* d = new (std::nothrow) __CFDictionary(&src->keyCallbacks, &src->valueCallbacks, true);
  if (!d) return nullptr;
  for (auto& [k, v] : src->entries) d->Set(k, v, true, true);
  return d;
}

CFIndex CFDictionaryGetCount(CFDictionaryRef dict) {
  auto* d = Dict(dict);
  return d ? CFIndex(d->entries.size()) : 0;
}

const void* CFDictionaryGetValue(CFDictionaryRef dict, const void* key) {
  auto* d = Dict(dict);
  auto* e = d ? d->Find(key) : nullptr;
  // A missing key and a stored null both give nullptr; CFDictionaryGetValueIfPresent tells the two
  // apart.
  return e ? e->second : nullptr;
}

Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dict, const void* key, const void** value) {
  auto* d = Dict(dict);
  auto* e = d ? d->Find(key) : nullptr;
  if (e && value) *value = e->second;
  return e != nullptr;
}

Boolean CFDictionaryContainsKey(CFDictionaryRef dict, const void* key) {
  auto* d = Dict(dict);
  return d && d->Find(key);
}

// keys and values, when not null, must each have room for CFDictionaryGetCount entries; they are
// filled in insertion order.
void CFDictionaryGetKeysAndValues(CFDictionaryRef dict, const void** keys, const void** values) {
  auto* d = Dict(dict);
  if (!d) return;
  for (size_t k = 0; k < d->entries.size(); ++k) {
    if (keys) keys[k] = d->entries[k].first;
    if (values) values[k] = d->entries[k].second;
  }
}

void CFDictionaryApplyFunction(CFDictionaryRef dict, CFDictionaryApplierFunction applier,
                               void* context) {
  auto* d = Dict(dict);
  if (!d || !applier) return;
  for (size_t k = 0; k < d->entries.size(); ++k)
    applier(d->entries[k].first, d->entries[k].second, context);
}

void CFDictionarySetValue(CFMutableDictionaryRef dict, const void* key, const void* value) {
  if (auto* d = MutableDict(dict)) d->Set(key, value, true, true);
}

void CFDictionaryAddValue(CFMutableDictionaryRef dict, const void* key, const void* value) {
  if (auto* d = MutableDict(dict)) d->Set(key, value, false, true);
}

void CFDictionaryRemoveValue(CFMutableDictionaryRef dict, const void* key) {
  auto* d = MutableDict(dict);
  if (!d) return;
  // The pair is copied before erase, and the key and value are released only after it, so
  // call-backs never see an entry that is still in the vector.
  for (auto it = d->entries.begin(); it != d->entries.end(); ++it) {
    if (it->first == key || (d->keyCallbacks.equal && d->keyCallbacks.equal(it->first, key))) {
      auto old = *it;
      d->entries.erase(it);
      if (d->keyCallbacks.release) d->keyCallbacks.release(nullptr, old.first);
      d->DropValue(old.second);
      return;
    }
  }
}

void CFDictionaryRemoveAllValues(CFMutableDictionaryRef dict) {
  if (auto* d = MutableDict(dict)) d->Clear();
}

}  // extern "C"
