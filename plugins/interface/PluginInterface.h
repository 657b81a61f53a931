// The plug-in interface as both sides compile it: the host's runtime and the plug-ins' support
// code include this one header, so a record field or a callback's signature cannot differ
// between them.  Opaque handles of host objects and strings; the records a plug-in registers,
// as rows of pointer-sized words in the order of the interface's 32-bit layout (the slot of a
// field is its 32-bit byte offset divided by 4); and the list of host callbacks with their
// names and signatures.
#pragma once

#include <CoreServices/Files.h>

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

// --- records ---------------------------------------------------------------------------------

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

// The old layout of interface version 9: the same rows, cut short.  Its class record is the
// current one up to and including sharedMethodCount.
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

// Words per row, as the interface's 32-bit layout gives them (bytes / 4).
static_assert(sizeof(REALproperty) == 12 * sizeof(REALword));
static_assert(sizeof(REALmethodDefinition) == 6 * sizeof(REALword));
static_assert(sizeof(REALevent) == 4 * sizeof(REALword));
static_assert(sizeof(REALconstant) == 5 * sizeof(REALword));
static_assert(sizeof(REALclassDefinition) == 29 * sizeof(REALword));
static_assert(sizeof(REALproperty9) == 10 * sizeof(REALword));
static_assert(sizeof(REALmethodDefinition9) == 4 * sizeof(REALword));
static_assert(sizeof(REALevent9) == 2 * sizeof(REALword));
static_assert(sizeof(REALconstant9) == 3 * sizeof(REALword));
static_assert(offsetof(REALclassDefinition, sharedMethodCount) ==
              (kREALclassWords9 - 1) * sizeof(REALword));

// Array procedures that the host hands out for an object array.
typedef void (*REALArraySetProc)(REALobjectStruct array, REALobjectStruct value, int32_t index);
typedef void (*REALArrayInsertProc)(REALobjectStruct array, int32_t index, REALobjectStruct value);

// --- host callbacks --------------------------------------------------------------------------
// X(Slot, result, (parameters), names...): one row per callback.  The host offers the function
// under every name of its row; a plug-in asks for the names in the order given and takes the
// first the host offers.
#define REAL_HOST_CALLBACKS(X)                                                                    \
  X(GetRBVersion, double, (), "REALGetRBVersion")                                                 \
  X(RegisterPluginVersion, void, (int32_t), "RegisterPluginVersion")                              \
  X(RegisterClass, void, (REALclassDefinition*), "PluginRegisterClass")                           \
  X(NewInstance, REALobjectStruct, (const char*), "PluginNewInstance")                            \
  X(GetEventInstance, REALproc, (REALobjectStruct, REALword), "GetEventInstance")                 \
  X(LockObject, void, (REALobjectStruct), "REALLockObject")                                       \
  X(UnlockObject, void, (REALobjectStruct), "REALUnlockObject")                                   \
  X(LockString, void, (REALstringStruct), "REALLockString")                                       \
  X(UnlockString, void, (REALstringStruct), "REALUnlockString")                                   \
  X(BuildString, REALstringStruct, (const void*, int32_t), "REALBuildString")                     \
  X(SetStringEncoding, void, (REALstringStruct, uint32_t), "REALSetStringEncoding")               \
  X(SetPropValueString, int32_t, (REALobjectStruct, const char*, REALstringStruct),               \
    "REALSetPropValueString")                                                                     \
  X(SetPropValueInteger, int32_t, (REALobjectStruct, const char*, int32_t),                       \
    "REALSetPropValueInteger", "REALSetPropValueInt")                                             \
  X(RaiseException, void, (REALobjectStruct), "RuntimeRaiseException")                            \
  X(LoadObjectMethod, REALproc, (REALobjectStruct, const char*), "REALLoadObjectMethod")          \
  X(LoadGlobalMethod, REALproc, (const char*, const char*), "REALLoadGlobalMethod")               \
  X(StringToVariant, REALobjectStruct, (REALstringStruct), "StringToVariant")                     \
  X(IntegerToVariant, REALobjectStruct, (int32_t), "IntegerToVariant", "Int32ToVariant")          \
  X(DoubleToVariant, REALobjectStruct, (double), "DoubleToVariant")                               \
  X(BooleanToVariant, REALobjectStruct, (int32_t), "BooleanToVariant")                            \
  X(Int64ToVariant, REALobjectStruct, (int64_t), "Int64ToVariant")                                \
  X(CreateArray, REALobjectStruct, (int32_t, int32_t), "RuntimeArrayCreateSingleDimBoundedArray") \
  X(ArrayUBound, int32_t, (REALobjectStruct), "RuntimeUBound")                                    \
  X(ArraySetProc, REALproc, (REALobjectStruct), "PluginObjectArraySetProc",                       \
    "RuntimeArrayDirectGetSetProc")                                                               \
  X(ArrayInsertProc, REALproc, (REALobjectStruct), "PluginObjectArrayInsertProc",                 \
    "RuntimeArrayDirectGetInsertProc")                                                            \
  X(NewMemoryBlock, REALobjectStruct, (int32_t), "newMemoryBlock")                                \
  X(MemoryBlockGetPtr, void*, (REALobjectStruct), "memoryBlockGetPtr")                            \
  X(FolderItemFromFSSpec, REALobjectStruct, (const FSSpec*), "FolderItemFromFSSpec")              \
  X(FolderItemFromParentFSRef, REALobjectStruct, (const FSRef*, const HFSUniStr255*),             \
    "REALFolderItemFromParentFSRef")

// The callbacks by slot: REALHostCallback::NewInstance and so on.
enum class REALHostCallback {
#define REAL_HOST_CALLBACK_SLOT(slot, result, parameters, ...) slot,
  REAL_HOST_CALLBACKS(REAL_HOST_CALLBACK_SLOT)
#undef REAL_HOST_CALLBACK_SLOT
};

// A callback's function type and its names, from its row.
template <REALHostCallback>
struct REALHostCallbackRow;
#define REAL_HOST_CALLBACK_ROW(slot, result, parameters, ...) \
  template <>                                                 \
  struct REALHostCallbackRow<REALHostCallback::slot> {        \
    using Function = result(*) parameters;                    \
    static constexpr const char* kNames[] = {__VA_ARGS__};    \
  };
REAL_HOST_CALLBACKS(REAL_HOST_CALLBACK_ROW)
#undef REAL_HOST_CALLBACK_ROW

constexpr size_t kREALHostCallbackCount = 0
#define REAL_HOST_CALLBACK_COUNT(...) +1
    REAL_HOST_CALLBACKS(REAL_HOST_CALLBACK_COUNT)
#undef REAL_HOST_CALLBACK_COUNT
    ;

// --- host methods ----------------------------------------------------------------------------
// X(Slot, result, (parameters), declaration): methods of the host's own classes, and its global
// methods, that a plug-in looks up by their declaration (REALLoadObjectMethod on an object,
// REALLoadGlobalMethod for a global one) and calls with the object first.
#define REAL_HOST_METHODS(X)                                                                 \
  X(DictionarySetValue, void, (REALobjectStruct, REALobjectStruct, REALobjectStruct),        \
    "Value(key As Variant, Assigns _value As Variant)")                                      \
  X(DictionaryGetValue, REALobjectStruct, (REALobjectStruct, REALobjectStruct),              \
    "Value(key As Variant) As Variant")                                                      \
  X(DateSet, void, (REALobjectStruct, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t), \
    "Year as Integer, Month as Integer = 1, Day as Integer = 1, hour as Integer = 0, "       \
    "minute as Integer = 0, second as Integer = 0")                                          \
  X(GetTrueFolderItem, REALobjectStruct, (REALstringStruct, int32_t),                        \
    "GetTrueFolderItem(path As String, pathMode As Integer) As FolderItem")

enum class REALHostMethod {
#define REAL_HOST_METHOD_SLOT(slot, result, parameters, declaration) slot,
  REAL_HOST_METHODS(REAL_HOST_METHOD_SLOT)
#undef REAL_HOST_METHOD_SLOT
};

// A method's function type and its declaration, from its row.
template <REALHostMethod>
struct REALHostMethodRow;
#define REAL_HOST_METHOD_ROW(slot, result, parameters, declaration) \
  template <>                                                       \
  struct REALHostMethodRow<REALHostMethod::slot> {                  \
    using Function = result(*) parameters;                          \
    static constexpr const char* kDeclaration = declaration;        \
  };
REAL_HOST_METHODS(REAL_HOST_METHOD_ROW)
#undef REAL_HOST_METHOD_ROW
