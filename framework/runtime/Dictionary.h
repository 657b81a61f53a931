// The language's Dictionary: Variant keys to Variant values, in the order they were first
// stored.  String keys compare without regard to the case of ASCII letters.
#pragma once

#include <initializer_list>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Variant.h"

namespace rt {

class Dictionary : public Object {
 public:
  Dictionary() = default;
  Dictionary(std::initializer_list<std::pair<Variant, Variant>> pairs);
  std::string ClassName() const override { return "Dictionary"; }

  int Count() const { return static_cast<int>(entries_.size()); }
  bool HasKey(const Variant& key) const { return index_.count(key) != 0; }

  // The value stored under key; KeyNotFoundException when there is none.
  Variant Value(const Variant& key) const;
  // The value stored under key, or defaultValue when there is none.
  Variant Lookup(const Variant& key, const Variant& defaultValue) const;
  // Stores value under key; an existing entry keeps its place and its first key.
  void Value(const Variant& key, const Variant& value) { SetValue(key, value); }
  void SetValue(const Variant& key, const Variant& value);
  // Removes the entry; KeyNotFoundException when there is none.
  void Remove(const Variant& key);
  void Clear();

  // Keys and values by position, 0 to Count - 1; OutOfBoundsException past the ends.
  Variant Key(int index) const;
  std::vector<Variant> Keys() const;
  std::vector<Variant> Values() const;

 private:
  std::vector<std::pair<Variant, Variant>> entries_;
  std::unordered_map<Variant, size_t, VariantHash> index_;
};

}  // namespace rt
