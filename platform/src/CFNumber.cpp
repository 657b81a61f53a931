/*
 * Holds CF numbers as either a 64-bit integer or a double, chosen by the type given at creation,
 * and also holds the two immortal CF booleans. CFNumberCreate reads the caller's value at the
 * width of the creation type. CFNumberGetValue writes it out at the requested type through
 * StoreInt or StoreFloat, which report whether the value survived exactly. Equality, hashing and
 * comparison work by numeric value, so 3 and 3.0 are equal.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include "CFInternal.h"

struct __CFNumber : tdecf::Object {
  static constexpr CFTypeID kTypeID = tdecf::kNumberType;
  CFTypeID TypeID() const override { return kTypeID; }
  bool Equal(const Object& o) const override {
    auto& n = static_cast<const __CFNumber&>(o);
    // A mixed integer and float pair is compared as doubles.
    if (isFloat || n.isFloat) return Double() == n.Double();
    return i == n.i;
  }
  CFHashCode Hash() const override {
    // A float with an integral value hashes like the same integer, so 3 and 3.0, which Equal calls
    // equal, also hash alike.
    if (!isFloat || d == std::trunc(d)) return CFHashCode(isFloat ? int64_t(d) : i);
    return std::hash<double>()(d);
  }
  std::string Describe() const override { return isFloat ? std::to_string(d) : std::to_string(i); }
  double Double() const { return isFloat ? d : double(i); }

  // The creation type, reported back unchanged by CFNumberGetType and CFNumberGetByteSize; the
  // value itself lives in i or d according to isFloat.
  CFNumberType type = kCFNumberSInt32Type;
  bool isFloat = false;
  int64_t i = 0;
  double d = 0;
};

struct __CFBoolean : tdecf::Object {
  static constexpr CFTypeID kTypeID = tdecf::kBooleanType;
  // Immortal, so the two shared instances are never freed; the default Equal makes identity the
  // only equality.
  explicit __CFBoolean(bool v) : value(v) { MakeImmortal(); }
  CFTypeID TypeID() const override { return kTypeID; }
  std::string Describe() const override { return value ? "true" : "false"; }
  bool value;
};

namespace {

__CFBoolean g_true(true), g_false(false);

bool IsFloatType(CFNumberType t) {
  return t == kCFNumberFloat32Type || t == kCFNumberFloat64Type || t == kCFNumberFloatType ||
         t == kCFNumberDoubleType || t == kCFNumberCGFloatType;
}

// This is the size of the creation type, not of the stored value; types not named here, such as
// the 64-bit integer and double types, give 8.
CFIndex ByteSize(CFNumberType t) {
  switch (t) {
    case kCFNumberSInt8Type:
    case kCFNumberCharType:
      return 1;
    case kCFNumberSInt16Type:
    case kCFNumberShortType:
      return 2;
    case kCFNumberSInt32Type:
    case kCFNumberIntType:
    case kCFNumberFloat32Type:
    case kCFNumberFloatType:
      return 4;
    case kCFNumberLongType:
      return sizeof(long);
    case kCFNumberCFIndexType:
    case kCFNumberNSIntegerType:
      return sizeof(CFIndex);
    case kCFNumberCGFloatType:
      return sizeof(double);
    default:
      return 8;
  }
}

bool Valid(CFNumberType t) { return t >= kCFNumberSInt8Type && t <= kCFNumberMaxType; }

template <class T>
bool StoreInt(const __CFNumber& n, void* out) {
  T v;
  bool exact;
  // Out-of-range floats clamp to T's limits and NaN gives 0, each reported as inexact; in range,
  // the value truncates toward zero. For int8_t, 127.5 gives 127, and 128.0 reaches hi + 1 and
  // clamps to 127; both are inexact.
  if (n.isFloat) {
    double d = n.d;
    double lo = double(std::numeric_limits<T>::min()), hi = double(std::numeric_limits<T>::max());
    if (std::isnan(d))
      v = 0, exact = false;
    else if (d < lo)
      v = std::numeric_limits<T>::min(), exact = false;
    else if (d >= hi + 1.0)
      v = std::numeric_limits<T>::max(), exact = false;
    else
      v = T(d), exact = double(v) == d;
  } else {
    v = T(n.i);  // keeps the low bits, as a C cast does
    // The round trip detects lost bits: 300 stored as int8_t becomes 44 and reports false.
    exact = int64_t(v) == n.i;
  }
  std::memcpy(out, &v, sizeof v);
  return exact;
}

template <class T>
bool StoreFloat(const __CFNumber& n, void* out) {
  T v = n.isFloat ? T(n.d) : T(n.i);
  std::memcpy(out, &v, sizeof v);
  // NaN counts as exact. An integer is exact when it survives the round trip, so 16777217 stored
  // as float becomes 16777216 and reports false.
  return n.isFloat ? (std::isnan(n.d) || double(v) == n.d) : int64_t(double(v)) == n.i;
}

}  // namespace

extern "C" {

const CFBooleanRef kCFBooleanTrue = &g_true;
const CFBooleanRef kCFBooleanFalse = &g_false;

CFTypeID CFBooleanGetTypeID(void) { return tdecf::kBooleanType; }
Boolean CFBooleanGetValue(CFBooleanRef boolean) {
  auto* b = tdecf::As<__CFBoolean>(boolean);
  return b && b->value;
}

CFTypeID CFNumberGetTypeID(void) { return tdecf::kNumberType; }

CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType type, const void* valuePtr) {
  if (!valuePtr || !Valid(type)) return nullptr;
  auto* n = new (std::nothrow) __CFNumber();
  if (!n) return nullptr;
  n->type = type;
  n->isFloat = IsFloatType(type);
  // memcpy reads the caller's value without assuming that valuePtr is aligned for its type.
  auto load = [&](auto sample) {
    decltype(sample) v;
    std::memcpy(&v, valuePtr, sizeof v);
    return v;
  };
  switch (type) {
    case kCFNumberSInt8Type:
      n->i = load(int8_t{});
      break;
    case kCFNumberCharType:
      n->i = load(char{});
      break;
    case kCFNumberSInt16Type:
    case kCFNumberShortType:
      n->i = load(int16_t{});
      break;
    case kCFNumberSInt32Type:
    case kCFNumberIntType:
      n->i = load(int32_t{});
      break;
    case kCFNumberFloat32Type:
    case kCFNumberFloatType:
      n->d = load(float{});
      break;
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
    case kCFNumberCGFloatType:
      n->d = load(double{});
      break;
    case kCFNumberLongType:
      n->i = load(long{});
      break;
    default:
      n->i = load(int64_t{});
      break;
  }
  return n;
}

CFNumberType CFNumberGetType(CFNumberRef number) {
  auto* n = tdecf::As<__CFNumber>(number);
  return n ? n->type : kCFNumberSInt32Type;
}

CFIndex CFNumberGetByteSize(CFNumberRef number) {
  auto* n = tdecf::As<__CFNumber>(number);
  return n ? ByteSize(n->type) : 0;
}

Boolean CFNumberIsFloatType(CFNumberRef number) {
  auto* n = tdecf::As<__CFNumber>(number);
  return n && n->isFloat;
}

Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* valuePtr) {
  auto* n = tdecf::As<__CFNumber>(number);
  // The value is written even when it is inexact; the return value tells whether it was exact.
  if (!n || !valuePtr || !Valid(type)) return false;
  switch (type) {
    case kCFNumberSInt8Type:
      return StoreInt<int8_t>(*n, valuePtr);
    case kCFNumberCharType:
      return StoreInt<char>(*n, valuePtr);
    case kCFNumberSInt16Type:
    case kCFNumberShortType:
      return StoreInt<int16_t>(*n, valuePtr);
    case kCFNumberSInt32Type:
    case kCFNumberIntType:
      return StoreInt<int32_t>(*n, valuePtr);
    case kCFNumberFloat32Type:
    case kCFNumberFloatType:
      return StoreFloat<float>(*n, valuePtr);
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
    case kCFNumberCGFloatType:
      return StoreFloat<double>(*n, valuePtr);
    case kCFNumberLongType:
      return StoreInt<long>(*n, valuePtr);
    default:
      return StoreInt<int64_t>(*n, valuePtr);
  }
}

CFComparisonResult CFNumberCompare(CFNumberRef a, CFNumberRef b, void*) {
  auto* x = tdecf::As<__CFNumber>(a);
  auto* y = tdecf::As<__CFNumber>(b);
  // A null or non-number argument compares as equal.
  if (!x || !y) return kCFCompareEqualTo;
  if (!x->isFloat && !y->isFloat)
    return x->i < y->i   ? kCFCompareLessThan
           : x->i > y->i ? kCFCompareGreaterThan
                         : kCFCompareEqualTo;
  double p = x->Double(), q = y->Double();
  return p < q ? kCFCompareLessThan : p > q ? kCFCompareGreaterThan : kCFCompareEqualTo;
}

}  // extern "C"
