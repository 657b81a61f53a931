// A value of any type of the program's language: Nil, Integer, Int64, Double, Boolean, String,
// Date or any runtime object.  Dictionaries and the plug-in interface hold their values as
// Variants.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "runtime/Object.h"
#include "runtime/Strings.h"

namespace rt {

class Date;

class Variant {
 public:
  enum class Type { Nil, Integer, Int64, Double, Boolean, String, Date, Object };

  Variant() = default;
  Variant(std::nullptr_t) {}
  Variant(int v) : v_(int32_t{v}) {}
  Variant(long v) : v_(int64_t{v}) {}
  Variant(long long v) : v_(int64_t{v}) {}
  Variant(unsigned v) : v_(int64_t{v}) {}
  Variant(double v) : v_(v) {}
  Variant(float v) : v_(double{v}) {}
  Variant(bool v) : v_(v) {}
  Variant(const char* s) : v_(String(s ? s : "")) {}
  Variant(std::string_view s) : v_(String(s)) {}
  Variant(String s) : v_(std::move(s)) {}
  template <class T>
  Variant(const Ref<T>& o) : v_(Ref<Object>(o)) {}
  // A bare pointer would silently become a Boolean.
  template <class T>
  Variant(T*) = delete;

  static Variant FromInteger(int32_t v) { return Variant(int{v}); }
  static Variant FromInt64(int64_t v) { return Variant(static_cast<long long>(v)); }

  Type GetType() const;
  bool IsNil() const { return GetType() == Type::Nil; }
  bool IsNumeric() const;

  // Conversions as the language makes them: numbers convert among themselves (a Double is
  // truncated towards zero), a String is read with Val, a Boolean is 1 or 0, Nil is 0 or "".
  int32_t IntegerValue() const;
  int64_t Int64Value() const;
  double DoubleValue() const;
  bool BooleanValue() const;
  String StringValue() const;
  // Nil unless the Variant holds a Date.
  Ref<Date> DateValue() const;
  // Nil unless the Variant holds an object (a Date is an object too).
  Ref<Object> ObjectValue() const;

  // Equality of Dictionary keys: Strings ignore the case of ASCII letters, numbers compare by
  // value whatever their type, objects by identity; values of different kinds never match.
  friend bool operator==(const Variant& a, const Variant& b);
  size_t Hash() const;

 private:
  std::variant<std::monostate, int32_t, int64_t, double, bool, String, Ref<Object>> v_;
};

struct VariantHash {
  size_t operator()(const Variant& v) const { return v.Hash(); }
};

}  // namespace rt
