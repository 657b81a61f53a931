#include "HostCallbacks.h"

#include <algorithm>
#include <iterator>

#include "CFToHost.h"

REALResolver gResolver = nullptr;
double gHostVersion = 0.0;
int32_t CurrentREALControlVersion = 9;

namespace {

using Slot = REALHostCallback;

// One cached callback per row of the host interface, null until one of its names resolves.
REALproc gCache[kREALHostCallbackCount] = {};

// The cached callback of a slot, asked for by each of its names in turn while it is still
// unresolved.
template <Slot S>
typename REALHostCallbackRow<S>::Function Callback() {
  REALproc& cached = gCache[size_t(S)];
  if (!cached && gResolver) {
    for (const char* name : REALHostCallbackRow<S>::kNames)
      if ((cached = gResolver(name))) break;
  }
  return reinterpret_cast<typename REALHostCallbackRow<S>::Function>(cached);
}

}  // namespace

void REALRegisterClass(REALclassDefinition* record) {
  if (auto f = Callback<Slot::RegisterClass>()) f(record);
}

REALobjectStruct REALnewInstance(const char* className) {
  auto f = Callback<Slot::NewInstance>();
  return f ? f(className) : nullptr;
}

REALproc REALGetEventInstance(REALobjectStruct object, REALword eventWord) {
  auto f = Callback<Slot::GetEventInstance>();
  return f ? f(object, eventWord) : nullptr;
}

void REALLockObject(REALobjectStruct object) {
  if (auto f = Callback<Slot::LockObject>()) f(object);
}

void REALUnlockObject(REALobjectStruct object) {
  if (auto f = Callback<Slot::UnlockObject>()) f(object);
}

void REALUnlockString(REALstringStruct string) {
  if (auto f = Callback<Slot::UnlockString>()) f(string);
}

REALstringStruct originalREALBuildString(const void* bytes, int32_t length) {
  auto f = Callback<Slot::BuildString>();
  return f ? f(bytes, length) : nullptr;
}

void REALSetStringEncoding(REALstringStruct string, uint32_t encoding) {
  if (auto f = Callback<Slot::SetStringEncoding>()) f(string, encoding);
}

void REALSetPropValueString(REALobjectStruct object, const char* property, REALstringStruct value) {
  if (auto f = Callback<Slot::SetPropValueString>()) f(object, property, value);
}

void REALSetPropValueInteger(REALobjectStruct object, const char* property, int32_t value) {
  if (auto f = Callback<Slot::SetPropValueInteger>()) f(object, property, value);
}

void REALRaiseException(REALobjectStruct exception) {
  if (auto f = Callback<Slot::RaiseException>()) f(exception);
}

REALproc REALLoadObjectMethod(REALobjectStruct object, const char* declaration) {
  auto f = Callback<Slot::LoadObjectMethod>();
  return f ? f(object, declaration) : nullptr;
}

REALproc REALLoadFrameworkMethod(const char* declaration) {
  auto f = Callback<Slot::LoadGlobalMethod>();
  return f ? f(nullptr, declaration) : nullptr;
}

REALobjectStruct REALNewVariantString(REALstringStruct value) {
  auto f = Callback<Slot::StringToVariant>();
  return f ? f(value) : nullptr;
}

REALobjectStruct REALNewVariantInteger(int32_t value) {
  auto f = Callback<Slot::IntegerToVariant>();
  return f ? f(value) : nullptr;
}

REALobjectStruct REALNewVariantDouble(double value) {
  auto f = Callback<Slot::DoubleToVariant>();
  return f ? f(value) : nullptr;
}

REALobjectStruct REALNewVariantBoolean(bool value) {
  auto f = Callback<Slot::BooleanToVariant>();
  return f ? f(value ? 1 : 0) : nullptr;
}

REALobjectStruct REALNewVariantInt64(int64_t value) {
  auto f = Callback<Slot::Int64ToVariant>();
  return f ? f(value) : nullptr;
}

REALobjectStruct REALCreateArray(int32_t elementType, int32_t upperBound) {
  auto f = Callback<Slot::CreateArray>();
  return f ? f(elementType, upperBound) : nullptr;
}

int32_t REALGetArrayUBound(REALobjectStruct array) {
  auto f = Callback<Slot::ArrayUBound>();
  return f ? f(array) : 0;
}

REALArraySetProc REALSetArrayValueObject(REALobjectStruct array) {
  auto f = Callback<Slot::ArraySetProc>();
  return f ? reinterpret_cast<REALArraySetProc>(f(array)) : nullptr;
}

REALArrayInsertProc REALInsertArrayValueObject(REALobjectStruct array) {
  auto f = Callback<Slot::ArrayInsertProc>();
  return f ? reinterpret_cast<REALArrayInsertProc>(f(array)) : nullptr;
}

REALobjectStruct REALNewMemoryBlockOriginal(int32_t size) {
  auto f = Callback<Slot::NewMemoryBlock>();
  return f ? f(size) : nullptr;
}

void* REALMemoryBlockGetPtr(REALobjectStruct block) {
  auto f = Callback<Slot::MemoryBlockGetPtr>();
  return f ? f(block) : nullptr;
}

REALobjectStruct REALFolderItemFromFSSpec(const FSSpec* spec) {
  auto f = Callback<Slot::FolderItemFromFSSpec>();
  return f ? f(spec) : nullptr;
}

REALobjectStruct REALFolderItemFromParentFSRef(const FSRef* parent, const HFSUniStr255* name) {
  auto f = Callback<Slot::FolderItemFromParentFSRef>();
  return f ? f(parent, name) : nullptr;
}

void ResetPluginSupportForTesting() {
  gResolver = nullptr;
  gHostVersion = 0.0;
  CurrentREALControlVersion = 9;
  std::fill(std::begin(gCache), std::end(gCache), nullptr);
  LastDictionary = nullptr;
  LastDictionarySetter = nullptr;
  GetTrueFolderItem = nullptr;
  doneGetTrueFolderItem = false;
}
