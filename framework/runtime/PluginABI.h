// The host's reading of what plug-ins hand it.  The records and the callbacks are those of the
// interface the plug-ins compile too (PluginInterface.h); the host reads a record as a row of
// pointer-sized words, since interface 9 hands over shorter rows than the current structs.
// The slots below are the 32-bit layout's byte offsets divided by 4, and each is checked
// against the field of the shared struct it names.
#pragma once

#include <cstddef>
#include <cstdint>

#include "PluginInterface.h"

namespace rt {

using Word = REALword;

namespace record {

// The slot of a field of one of the shared records.
#define RT_SLOT_OF(Record, field) (offsetof(Record, field) / sizeof(Word))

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
static_assert(kVersion == RT_SLOT_OF(REALclassDefinition, version));
static_assert(kName == RT_SLOT_OF(REALclassDefinition, name));
static_assert(kSuperName == RT_SLOT_OF(REALclassDefinition, superName));
static_assert(kDataSize == RT_SLOT_OF(REALclassDefinition, dataSize));
static_assert(kDataOffset == RT_SLOT_OF(REALclassDefinition, dataOffset));
static_assert(kConstructor == RT_SLOT_OF(REALclassDefinition, constructor));
static_assert(kDestructor == RT_SLOT_OF(REALclassDefinition, destructor));
static_assert(kProperties == RT_SLOT_OF(REALclassDefinition, properties));
static_assert(kPropertyCount == RT_SLOT_OF(REALclassDefinition, propertyCount));
static_assert(kMethods == RT_SLOT_OF(REALclassDefinition, methods));
static_assert(kMethodCount == RT_SLOT_OF(REALclassDefinition, methodCount));
static_assert(kEvents == RT_SLOT_OF(REALclassDefinition, events));
static_assert(kEventCount == RT_SLOT_OF(REALclassDefinition, eventCount));
static_assert(kConstants == RT_SLOT_OF(REALclassDefinition, constants));
static_assert(kConstantCount == RT_SLOT_OF(REALclassDefinition, constantCount));
static_assert(kFlags == RT_SLOT_OF(REALclassDefinition, flags));
static_assert(kSharedProperties == RT_SLOT_OF(REALclassDefinition, sharedProperties));
static_assert(kSharedPropertyCount == RT_SLOT_OF(REALclassDefinition, sharedPropertyCount));
static_assert(kSharedMethods == RT_SLOT_OF(REALclassDefinition, sharedMethods));
static_assert(kSharedMethodCount == RT_SLOT_OF(REALclassDefinition, sharedMethodCount));
constexpr size_t kClassWords = 29, kClassWordsV9 = 25;
static_assert(kClassWords * sizeof(Word) == sizeof(REALclassDefinition));
static_assert(kClassWordsV9 == kREALclassWords9);

// Property record.
enum PropertySlot : size_t {
  kPropName = 1,
  kPropType = 2,
  kPropGetter = 4,
  kPropSetter = 5,
  kPropParam = 6
};
static_assert(kPropName == RT_SLOT_OF(REALproperty, name));
static_assert(kPropType == RT_SLOT_OF(REALproperty, type));
static_assert(kPropGetter == RT_SLOT_OF(REALproperty, getter));
static_assert(kPropSetter == RT_SLOT_OF(REALproperty, setter));
static_assert(kPropParam == RT_SLOT_OF(REALproperty, param));
constexpr size_t kPropertyWords = 12, kPropertyWordsV9 = 10;
static_assert(kPropertyWords * sizeof(Word) == sizeof(REALproperty));
static_assert(kPropertyWordsV9 * sizeof(Word) == sizeof(REALproperty9));

// Method record.
enum MethodSlot : size_t { kMethodFunction = 0, kMethodDeclaration = 2 };
static_assert(kMethodFunction == RT_SLOT_OF(REALmethodDefinition, function));
static_assert(kMethodDeclaration == RT_SLOT_OF(REALmethodDefinition, declaration));
constexpr size_t kMethodWords = 6, kMethodWordsV9 = 4;
static_assert(kMethodWords * sizeof(Word) == sizeof(REALmethodDefinition));
static_assert(kMethodWordsV9 * sizeof(Word) == sizeof(REALmethodDefinition9));

// Event record.
enum EventSlot : size_t { kEventDeclaration = 0, kEventWord = 1 };
static_assert(kEventDeclaration == RT_SLOT_OF(REALevent, declaration));
static_assert(kEventWord == RT_SLOT_OF(REALevent, eventWord));
static_assert(kEventDeclaration == RT_SLOT_OF(REALevent9, declaration));
static_assert(kEventWord == RT_SLOT_OF(REALevent9, eventWord));
constexpr size_t kEventWords = 4, kEventWordsV9 = 2;
static_assert(kEventWords * sizeof(Word) == sizeof(REALevent));
static_assert(kEventWordsV9 * sizeof(Word) == sizeof(REALevent9));

#undef RT_SLOT_OF

// A getter or setter word that says "the host reads and writes the field itself".
inline bool IsDirectAccess(Word w) { return w == kREALDirectAccess || w == ~Word(0); }

}  // namespace record
}  // namespace rt
