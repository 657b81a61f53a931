// The host's reading of what plug-ins hand it: class records as rows of pointer-sized words
// (the slot index of a field is its byte offset in the 32-bit layout divided by 4), and the
// opaque handles of host objects and strings.  Interface versions 10 to 13 register the
// current layout, version 9 the old one with shorter records.
#pragma once

#include <cstddef>
#include <cstdint>

// Plug-ins see host objects and strings only as these opaque pointers.
struct REALobjectOpaque;
struct REALstringOpaque;

namespace rt {

using Word = uintptr_t;

namespace record {

// Class record.
enum ClassSlot : size_t {
  kVersion = 0,
  kName = 1,
  kSuperName = 2,
  kDataSize = 3,
  kDataOffset = 4,
  kConstructor = 5,
  kDestructor = 6,
  kProperties = 7,
  kPropertyCount = 8,
  kMethods = 9,
  kMethodCount = 10,
  kEvents = 11,
  kEventCount = 12,
  kConstants = 18,
  kConstantCount = 19,
  kFlags = 20,
  kSharedProperties = 21,
  kSharedPropertyCount = 22,
  kSharedMethods = 23,
  kSharedMethodCount = 24,
};
constexpr size_t kClassWords = 29, kClassWordsV9 = 25;

// Property record.
enum PropertySlot : size_t {
  kPropName = 1,
  kPropType = 2,
  kPropGetter = 4,
  kPropSetter = 5,
  kPropParam = 6
};
constexpr size_t kPropertyWords = 12, kPropertyWordsV9 = 10;

// Method record.
enum MethodSlot : size_t { kMethodFunction = 0, kMethodDeclaration = 2 };
constexpr size_t kMethodWords = 6, kMethodWordsV9 = 4;

// Event record.
enum EventSlot : size_t { kEventDeclaration = 0, kEventWord = 1 };
constexpr size_t kEventWords = 4, kEventWordsV9 = 2;

// A getter or setter word that says "the host reads and writes the field itself".
inline bool IsDirectAccess(Word w) { return w == 0xFFFFFFFFu || w == ~Word(0); }

}  // namespace record
}  // namespace rt
