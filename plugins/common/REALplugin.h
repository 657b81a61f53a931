// The plug-in interface as a plug-in sees it: opaque handles of host objects and strings, the
// records a plug-in registers, and the types of the host callbacks.  Every record is a row of
// pointer-sized words in the order of the interface's 32-bit layout.
#pragma once

#include <cstddef>
#include <cstdint>

struct REALobjectOpaque;
struct REALstringOpaque;
typedef REALobjectOpaque* REALobjectStruct;  // Nil is nullptr
typedef REALstringOpaque* REALstringStruct;  // Nil is nullptr
typedef uintptr_t REALword;
typedef void (*REALproc)();
typedef REALproc (*REALResolver)(const char* name);

// A property field that the host reads and writes itself.
constexpr REALword kREALDirectAccess = 0xFFFFFFFF;

struct REALproperty {
  const char* group;
  const char* name;
  const char* type;
  REALword flags;
  REALword getter;  // kREALDirectAccess or a function
  REALword setter;
  REALword param;  // byte offset of the field in the instance data
  REALword reserved[5];
};

struct REALmethodDefinition {
  REALproc function;
  REALproc setter;
  const char* declaration;
  REALword flags;
  REALword reserved[2];
};

struct REALevent {
  const char* declaration;
  REALword eventWord;  // written by the host; with interface 9, the address of the old copy
  REALword reserved[2];
};

struct REALconstant {
  const char* declaration;
  REALword reserved[4];
};

struct REALclassDefinition {
  REALword version;
  const char* name;
  const char* superName;
  REALword dataSize;
  REALword dataOffset;  // written by the host
  void (*constructor)(REALobjectStruct);
  void (*destructor)(REALobjectStruct);
  REALproperty* properties;
  REALword propertyCount;
  REALmethodDefinition* methods;
  REALword methodCount;
  REALevent* events;
  REALword eventCount;
  void* list52;
  REALword list52Count;
  void* pointer60;
  void* list64;
  REALword list64Count;
  REALconstant* constants;
  REALword constantCount;
  REALword flags;
  REALproperty* sharedProperties;
  REALword sharedPropertyCount;
  REALmethodDefinition* sharedMethods;
  REALword sharedMethodCount;
  REALword reserved[4];
};

// The old layout of interface version 9: the same rows, cut short.
struct REALproperty9 {
  REALword words[10];
};
struct REALmethodDefinition9 {
  REALword words[4];
};
struct REALevent9 {
  const char* declaration;
  REALword eventWord;
};
struct REALconstant9 {
  REALword words[3];
};
constexpr size_t kREALclassWords9 = 25;

static_assert(sizeof(REALproperty) == 12 * sizeof(REALword));
static_assert(sizeof(REALmethodDefinition) == 6 * sizeof(REALword));
static_assert(sizeof(REALevent) == 4 * sizeof(REALword));
static_assert(sizeof(REALconstant) == 5 * sizeof(REALword));
static_assert(sizeof(REALclassDefinition) == 29 * sizeof(REALword));
static_assert(sizeof(REALevent9) == 2 * sizeof(REALword));

// Array procedures that the host hands out for an object array.
typedef void (*REALArraySetProc)(REALobjectStruct array, REALobjectStruct value, int32_t index);
typedef void (*REALArrayInsertProc)(REALobjectStruct array, int32_t index, REALobjectStruct value);

// A function of any signature as a record holds it.
template <class F>
REALproc REALfunction(F* f) {
  return reinterpret_cast<REALproc>(f);
}
