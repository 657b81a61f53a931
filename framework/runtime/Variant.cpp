/*
 * Implements Variant's type queries, its conversions among the language's types, and the key
 * equality and hash that lookups through VariantHash rely on. Each method switches on the index of
 * v_, so the case numbers follow the order of its alternatives: 1 int32, 2 int64, 3 double, 4
 * bool, 5 String and 6 object. operator== and Hash are kept in agreement so that equal values hash
 * alike, which is why numbers hash by value and Strings hash with their ASCII letters folded.
 */
#include "runtime/Variant.h"

#include <cmath>
#include <functional>
#include <limits>

#include "runtime/Date.h"

namespace rt {
namespace {

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Numbers of any type are equal keys when their values are equal, so they hash alike: an
// integral value hashes as an int64, anything else as its double.
size_t HashNumber(double d, int64_t i, bool integral) {
  if (integral) return std::hash<int64_t>()(i);
  // A Double with no fraction inside the int64 range hashes as that int64, so 3.0 and 3 land
  // together; the bounds stay below 2^63, so the cast cannot overflow.
  if (d == std::trunc(d) && d >= -9.2e18 && d <= 9.2e18)
    return std::hash<int64_t>()(static_cast<int64_t>(d));
  return std::hash<double>()(d);
}

}  // namespace

Variant::Type Variant::GetType() const {
  switch (v_.index()) {
    case 1:
      return Type::Integer;
    case 2:
      return Type::Int64;
    case 3:
      return Type::Double;
    case 4:
      return Type::Boolean;
    case 5:
      return Type::String;
    case 6: {
      const auto& o = std::get<Ref<Object>>(v_);
      // A null object reference reports Nil, just as a default Variant does.
      if (!o) return Type::Nil;
      return dynamic_cast<Date*>(o.get()) ? Type::Date : Type::Object;
    }
    default:
      return Type::Nil;
  }
}

bool Variant::IsNumeric() const {
  auto t = GetType();
  return t == Type::Integer || t == Type::Int64 || t == Type::Double;
}

int64_t Variant::Int64Value() const {
  switch (v_.index()) {
    case 1:
      return std::get<int32_t>(v_);
    case 2:
      return std::get<int64_t>(v_);
    case 3: {
      double d = std::get<double>(v_);
      if (std::isnan(d)) return 0;
      // A Double beyond the int64 range saturates instead of overflowing the cast, and NaN gives
      // 0.
      if (d >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
      if (d <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
      return static_cast<int64_t>(d);
    }
    case 4:
      return std::get<bool>(v_) ? 1 : 0;
    case 5: {
      double d = Val(std::get<String>(v_));
      // A String goes through Val and then the Double rules, so "3.9" gives 3 and "1e30" gives the
      // int64 maximum.
      return Variant(d).Int64Value();
    }
    default:
      return 0;
  }
}

// Narrows the Int64 result to 32 bits without saturating, unlike the step from Double to Int64.
int32_t Variant::IntegerValue() const { return static_cast<int32_t>(Int64Value()); }

double Variant::DoubleValue() const {
  switch (v_.index()) {
    case 1:
      return std::get<int32_t>(v_);
    case 2:
      return static_cast<double>(std::get<int64_t>(v_));
    case 3:
      return std::get<double>(v_);
    case 4:
      return std::get<bool>(v_) ? 1 : 0;
    case 5:
      return Val(std::get<String>(v_));
    default:
      return 0;
  }
}

bool Variant::BooleanValue() const {
  switch (v_.index()) {
    case 1:
    case 2:
      return Int64Value() != 0;
    case 3:
      return std::get<double>(v_) != 0;
    case 4:
      return std::get<bool>(v_);
    case 5:
      // Only the text "True", in any ASCII case, is true; "1" is false.
      return StrEqual(std::get<String>(v_), "True");
    default:
      return false;
  }
}

String Variant::StringValue() const {
  switch (v_.index()) {
    case 1:
      return std::to_string(std::get<int32_t>(v_));
    case 2:
      return std::to_string(std::get<int64_t>(v_));
    case 3:
      return Str(std::get<double>(v_));
    case 4:
      return std::get<bool>(v_) ? "True" : "False";
    case 5:
      return std::get<String>(v_);
    // Nil, objects and Dates all give an empty text.
    default:
      return String();
  }
}

Ref<Date> Variant::DateValue() const { return Cast<Date>(ObjectValue()); }

Ref<Object> Variant::ObjectValue() const {
  if (auto* o = std::get_if<Ref<Object>>(&v_)) return *o;
  return nullptr;
}

bool operator==(const Variant& a, const Variant& b) {
  using T = Variant::Type;
  T ta = a.GetType(), tb = b.GetType();
  // Mixed numbers compare as doubles when either side is a Double and as int64 otherwise, so
  // Integer 3, Int64 3 and Double 3.0 are all equal.
  if (a.IsNumeric() && b.IsNumeric()) {
    if (ta == T::Double || tb == T::Double) return a.DoubleValue() == b.DoubleValue();
    return a.Int64Value() == b.Int64Value();
  }
  bool objA = ta == T::Object || ta == T::Date, objB = tb == T::Object || tb == T::Date;
  // Objects and Dates match only the same object, and an object never equals a value that is not
  // an object.
  if (objA || objB) return objA && objB && a.ObjectValue().get() == b.ObjectValue().get();
  if (ta != tb) return false;
  switch (ta) {
    case T::Nil:
      return true;
    case T::Boolean:
      return a.BooleanValue() == b.BooleanValue();
    case T::String:
      return StrEqual(std::get<String>(a.v_), std::get<String>(b.v_));
    default:
      return false;
  }
}

size_t Variant::Hash() const {
  switch (GetType()) {
    case Type::Integer:
    case Type::Int64:
      return HashNumber(0, Int64Value(), true);
    case Type::Double:
      return HashNumber(std::get<double>(v_), 0, false);
    case Type::Boolean:
      return std::get<bool>(v_) ? 0x9e37 : 0x7f4a;
    case Type::String: {
      // An FNV-1a style hash over the folded bytes, so "ABC" and "abc" hash alike, just as
      // StrEqual finds them equal.
      size_t h = 1469598103934665603ull;
      for (char c : std::get<String>(v_))
        h = (h ^ static_cast<unsigned char>(Fold(c))) * 1099511628211ull;
      return h;
    }
    case Type::Date:
    case Type::Object:
      // Hashes by address, matching the identity test in operator==.
      return std::hash<const void*>()(ObjectValue().get());
    default:
      return 0;
  }
}

}  // namespace rt
