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
// X(Slot, what the result is, result, (parameters), names...): one row per callback.  The host
// offers the function under every name of its row; a plug-in asks for the names in the order
// given and takes the first the host offers.  As with CoreFoundation's Create rule, a New result
// carries one reference that the caller must drop; a Borrowed one is the host's and good while
// its owner lives; a Plain result (a number, a function, nothing) holds no reference.
enum class REALResult { Plain, New, Borrowed };
#define REAL_HOST_CALLBACKS(X)                                                                  \
  X(GetRBVersion, Plain, double, (), "REALGetRBVersion")                                        \
  X(RegisterPluginVersion, Plain, void, (int32_t), "RegisterPluginVersion")                     \
  X(RegisterClass, Plain, void, (REALclassDefinition*), "PluginRegisterClass")                  \
  X(NewInstance, New, REALobjectStruct, (const char*), "PluginNewInstance")                     \
  X(GetEventInstance, Plain, REALproc, (REALobjectStruct, REALword), "GetEventInstance")        \
  X(LockObject, Plain, void, (REALobjectStruct), "REALLockObject")                              \
  X(UnlockObject, Plain, void, (REALobjectStruct), "REALUnlockObject")                          \
  X(LockString, Plain, void, (REALstringStruct), "REALLockString")                              \
  X(UnlockString, Plain, void, (REALstringStruct), "REALUnlockString")                          \
  X(BuildString, New, REALstringStruct, (const void*, int32_t), "REALBuildString")              \
  X(SetStringEncoding, Plain, void, (REALstringStruct, uint32_t), "REALSetStringEncoding")      \
  X(SetPropValueString, Plain, int32_t, (REALobjectStruct, const char*, REALstringStruct),      \
    "REALSetPropValueString")                                                                   \
  X(SetPropValueInteger, Plain, int32_t, (REALobjectStruct, const char*, int32_t),              \
    "REALSetPropValueInteger", "REALSetPropValueInt")                                           \
  X(RaiseException, Plain, void, (REALobjectStruct), "RuntimeRaiseException")                   \
  X(LoadObjectMethod, Plain, REALproc, (REALobjectStruct, const char*), "REALLoadObjectMethod") \
  X(LoadGlobalMethod, Plain, REALproc, (const char*, const char*), "REALLoadGlobalMethod")      \
  X(StringToVariant, New, REALobjectStruct, (REALstringStruct), "StringToVariant")              \
  X(IntegerToVariant, New, REALobjectStruct, (int32_t), "IntegerToVariant", "Int32ToVariant")   \
  X(DoubleToVariant, New, REALobjectStruct, (double), "DoubleToVariant")                        \
  X(BooleanToVariant, New, REALobjectStruct, (int32_t), "BooleanToVariant")                     \
  X(Int64ToVariant, New, REALobjectStruct, (int64_t), "Int64ToVariant")                         \
  X(CreateArray, New, REALobjectStruct, (int32_t, int32_t),                                     \
    "RuntimeArrayCreateSingleDimBoundedArray")                                                  \
  X(ArrayUBound, Plain, int32_t, (REALobjectStruct), "RuntimeUBound")                           \
  X(ArraySetProc, Plain, REALproc, (REALobjectStruct), "PluginObjectArraySetProc",              \
    "RuntimeArrayDirectGetSetProc")                                                             \
  X(ArrayInsertProc, Plain, REALproc, (REALobjectStruct), "PluginObjectArrayInsertProc",        \
    "RuntimeArrayDirectGetInsertProc")                                                          \
  X(NewMemoryBlock, New, REALobjectStruct, (int32_t), "newMemoryBlock")                         \
  X(MemoryBlockGetPtr, Borrowed, void*, (REALobjectStruct), "memoryBlockGetPtr")                \
  X(FolderItemFromFSSpec, New, REALobjectStruct, (const FSSpec*), "FolderItemFromFSSpec")       \
  X(FolderItemFromParentFSRef, New, REALobjectStruct, (const FSRef*, const HFSUniStr255*),      \
    "REALFolderItemFromParentFSRef")

// The callbacks by slot: REALHostCallback::NewInstance and so on.
enum class REALHostCallback {
#define REAL_HOST_CALLBACK_SLOT(slot, ...) slot,
  REAL_HOST_CALLBACKS(REAL_HOST_CALLBACK_SLOT)
#undef REAL_HOST_CALLBACK_SLOT
};

// A callback's function type, what its result is and its names, from its row.
template <REALHostCallback>
struct REALHostCallbackRow;
#define REAL_HOST_CALLBACK_ROW(slot, what, result, parameters, ...) \
  template <>                                                       \
  struct REALHostCallbackRow<REALHostCallback::slot> {              \
    using Function = result(*) parameters;                          \
    static constexpr REALResult kResult = REALResult::what;         \
    static constexpr const char* kNames[] = {__VA_ARGS__};          \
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
