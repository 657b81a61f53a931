/*
 * Builds and recognises the names of save temporaries: a dot, the target name or its hash, the
 * ".saving-" mark and 16 lowercase hex digits. TemporaryFormFor picks the readable form only when
 * that whole name fits nameMax. IsTemporaryOf tries both forms, because an earlier save may have
 * used either one.
 */
#include "files/TemporaryName.h"

#include <cstdio>

namespace files {
namespace {

const char* const kMark = ".saving-";
constexpr size_t kHexDigits = 16;

std::string Hex(uint64_t value) {
  char digits[kHexDigits + 1];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
  return digits;
}

// FNV-1a: the same name gives the same hash in every run, so a later save finds what an
// earlier one left.
uint64_t NameHash(const std::string& name) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : name) hash = (hash ^ c) * 0x100000001b3ull;
  return hash;
}

std::string Prefix(const std::string& name, TemporaryForm form) {
  return "." + (form == TemporaryForm::Readable ? name : Hex(NameHash(name))) + kMark;
}

bool HasPrefixAndSuffix(const std::string& entry, const std::string& prefix) {
  // The exact length and the hex-only tail keep an entry such as ".a.saving-notes" from being
  // taken for a temporary of "a" and removed.
  return entry.size() == prefix.size() + kHexDigits &&
         entry.compare(0, prefix.size(), prefix) == 0 &&
         entry.find_first_not_of("0123456789abcdef", prefix.size()) == std::string::npos;
}

}  // namespace

TemporaryForm TemporaryFormFor(const std::string& name, size_t nameMax) {
  return Prefix(name, TemporaryForm::Readable).size() + kHexDigits <= nameMax
             ? TemporaryForm::Readable
             : TemporaryForm::Hashed;
}

std::string TemporaryName(const std::string& name, TemporaryForm form, uint64_t suffix) {
  return Prefix(name, form) + Hex(suffix);
}

bool IsTemporaryOf(const std::string& entry, const std::string& name) {
  return HasPrefixAndSuffix(entry, Prefix(name, TemporaryForm::Readable)) ||
         HasPrefixAndSuffix(entry, Prefix(name, TemporaryForm::Hashed));
}

}  // namespace files
