/*
 * Keeps entries in a vector in the order their keys were first stored, plus an unordered map from
 * each key to its position in that vector. Lookups by key go through the map, and access by
 * position goes through the vector. Remove renumbers the map so the two stay in step.
 */
#include "runtime/Dictionary.h"

#include "runtime/Exceptions.h"

namespace rt {

Dictionary::Dictionary(std::initializer_list<std::pair<Variant, Variant>> pairs) {
  // Each pair goes through SetValue, so a repeated key keeps its first place and takes the last
  // value: {{"a",1},{"b",2},{"a",3}} gives a then b, with a holding 3.
  for (const auto& [k, v] : pairs) SetValue(k, v);
}

Variant Dictionary::Value(const Variant& key) const {
  auto it = index_.find(key);
  if (it == index_.end())
    throw KeyNotFoundException("The key \"" + key.StringValue() + "\" was not found.");
  return entries_[it->second].second;
}

Variant Dictionary::Lookup(const Variant& key, const Variant& defaultValue) const {
  auto it = index_.find(key);
  return it == index_.end() ? defaultValue : entries_[it->second].second;
}

void Dictionary::SetValue(const Variant& key, const Variant& value) {
  auto it = index_.find(key);
  if (it != index_.end()) {
    entries_[it->second].second = value;
    return;
  }
  entries_.emplace_back(key, value);
  // The position is recorded after emplace_back, so size() - 1 names the entry just added.
  index_.emplace(key, entries_.size() - 1);
}

void Dictionary::Remove(const Variant& key) {
  auto it = index_.find(key);
  if (it == index_.end())
    throw KeyNotFoundException("The key \"" + key.StringValue() + "\" was not found.");
  size_t at = it->second;
  index_.erase(it);
  // Erasing shifts every later entry down by one, so each map position above `at` drops by one:
  // removing position 1 of three moves the old position 2 to 1.
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
  for (auto& [k, pos] : index_)
    if (pos > at) --pos;
}

void Dictionary::Clear() {
  index_.clear();
  entries_.clear();
}

Variant Dictionary::Key(int index) const {
  // The signed index is checked before the cast to size_t, so -1 is refused rather than wrapping
  // to a huge position.
  if (index < 0 || index >= Count())
    throw OutOfBoundsException("Index " + std::to_string(index) + " is out of bounds.");
  return entries_[static_cast<size_t>(index)].first;
}

std::vector<Variant> Dictionary::Keys() const {
  std::vector<Variant> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_) out.push_back(e.first);
  return out;
}

std::vector<Variant> Dictionary::Values() const {
  std::vector<Variant> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_) out.push_back(e.second);
  return out;
}

}  // namespace rt
