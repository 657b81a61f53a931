#include "HostCallbacks.h"

#include <initializer_list>

#include "CFToHost.h"

REALResolver gResolver = nullptr;
double gHostVersion = 0.0;
int32_t CurrentREALControlVersion = 9;

namespace {

struct Cache {
  void (*registerClass)(REALclassDefinition*) = nullptr;
  REALobjectStruct (*newInstance)(const char*) = nullptr;
  REALproc (*getEventInstance)(REALobjectStruct, REALword) = nullptr;
  void (*lockObject)(REALobjectStruct) = nullptr;
  void (*unlockObject)(REALobjectStruct) = nullptr;
  void (*unlockString)(REALstringStruct) = nullptr;
  REALstringStruct (*buildString)(const void*, int32_t) = nullptr;
  void (*setStringEncoding)(REALstringStruct, uint32_t) = nullptr;
  int32_t (*setPropValueString)(REALobjectStruct, const char*, REALstringStruct) = nullptr;
  int32_t (*setPropValueInteger)(REALobjectStruct, const char*, int32_t) = nullptr;
  void (*raiseException)(REALobjectStruct) = nullptr;
  REALproc (*loadObjectMethod)(REALobjectStruct, const char*) = nullptr;
  REALproc (*loadGlobalMethod)(const char*, const char*) = nullptr;
  REALobjectStruct (*variantString)(REALstringStruct) = nullptr;
  REALobjectStruct (*variantInteger)(int32_t) = nullptr;
  REALobjectStruct (*variantDouble)(double) = nullptr;
  REALobjectStruct (*variantBoolean)(int32_t) = nullptr;
  REALobjectStruct (*variantInt64)(int64_t) = nullptr;
  REALobjectStruct (*createArray)(int32_t, int32_t) = nullptr;
  int32_t (*arrayUBound)(REALobjectStruct) = nullptr;
  REALproc (*arraySetProc)(REALobjectStruct) = nullptr;
  REALproc (*arrayInsertProc)(REALobjectStruct) = nullptr;
  REALobjectStruct (*newMemoryBlock)(int32_t) = nullptr;
  void* (*memoryBlockGetPtr)(REALobjectStruct) = nullptr;
  REALobjectStruct (*folderItemFromFSSpec)(const FSSpec*) = nullptr;
  REALobjectStruct (*folderItemFromParentFSRef)(const FSRef*, const HFSUniStr255*) = nullptr;
};

Cache gCache;

// The cached callback, asked for by each name in turn while it is still unresolved.
template <class Fn>
Fn Resolve(Fn& cached, std::initializer_list<const char*> names) {
  if (!cached && gResolver) {
    for (const char* name : names) {
      if (REALproc p = gResolver(name)) {
        cached = reinterpret_cast<Fn>(p);
        break;
      }
    }
  }
  return cached;
}

}  // namespace

void REALRegisterClass(REALclassDefinition* record) {
  if (auto f = Resolve(gCache.registerClass, {"PluginRegisterClass"})) f(record);
}

REALobjectStruct REALnewInstance(const char* className) {
  auto f = Resolve(gCache.newInstance, {"PluginNewInstance"});
  return f ? f(className) : nullptr;
}

REALproc REALGetEventInstance(REALobjectStruct object, REALword eventWord) {
  auto f = Resolve(gCache.getEventInstance, {"GetEventInstance"});
  return f ? f(object, eventWord) : nullptr;
}

void REALLockObject(REALobjectStruct object) {
  if (auto f = Resolve(gCache.lockObject, {"REALLockObject"})) f(object);
}

void REALUnlockObject(REALobjectStruct object) {
  if (auto f = Resolve(gCache.unlockObject, {"REALUnlockObject"})) f(object);
}

void REALUnlockString(REALstringStruct string) {
  if (auto f = Resolve(gCache.unlockString, {"REALUnlockString"})) f(string);
}

REALstringStruct originalREALBuildString(const void* bytes, int32_t length) {
  auto f = Resolve(gCache.buildString, {"REALBuildString"});
  return f ? f(bytes, length) : nullptr;
}

void REALSetStringEncoding(REALstringStruct string, uint32_t encoding) {
  if (auto f = Resolve(gCache.setStringEncoding, {"REALSetStringEncoding"})) f(string, encoding);
}

void REALSetPropValueString(REALobjectStruct object, const char* property, REALstringStruct value) {
  if (auto f = Resolve(gCache.setPropValueString, {"REALSetPropValueString"}))
    f(object, property, value);
}

void REALSetPropValueInteger(REALobjectStruct object, const char* property, int32_t value) {
  if (auto f =
          Resolve(gCache.setPropValueInteger, {"REALSetPropValueInteger", "REALSetPropValueInt"}))
    f(object, property, value);
}

void REALRaiseException(REALobjectStruct exception) {
  if (auto f = Resolve(gCache.raiseException, {"RuntimeRaiseException"})) f(exception);
}

REALproc REALLoadObjectMethod(REALobjectStruct object, const char* declaration) {
  auto f = Resolve(gCache.loadObjectMethod, {"REALLoadObjectMethod"});
  return f ? f(object, declaration) : nullptr;
}

REALproc REALLoadFrameworkMethod(const char* declaration) {
  auto f = Resolve(gCache.loadGlobalMethod, {"REALLoadGlobalMethod"});
  return f ? f(nullptr, declaration) : nullptr;
}

REALobjectStruct REALNewVariantString(REALstringStruct value) {
  auto f = Resolve(gCache.variantString, {"StringToVariant"});
  return f ? f(value) : nullptr;
}

REALobjectStruct REALNewVariantInteger(int32_t value) {
  auto f = Resolve(gCache.variantInteger, {"IntegerToVariant", "Int32ToVariant"});
  return f ? f(value) : nullptr;
}

REALobjectStruct REALNewVariantDouble(double value) {
  auto f = Resolve(gCache.variantDouble, {"DoubleToVariant"});
  return f ? f(value) : nullptr;
}

REALobjectStruct REALNewVariantBoolean(bool value) {
  auto f = Resolve(gCache.variantBoolean, {"BooleanToVariant"});
  return f ? f(value ? 1 : 0) : nullptr;
}

REALobjectStruct REALNewVariantInt64(int64_t value) {
  auto f = Resolve(gCache.variantInt64, {"Int64ToVariant"});
  return f ? f(value) : nullptr;
}

REALobjectStruct REALCreateArray(int32_t elementType, int32_t upperBound) {
  auto f = Resolve(gCache.createArray, {"RuntimeArrayCreateSingleDimBoundedArray"});
  return f ? f(elementType, upperBound) : nullptr;
}

int32_t REALGetArrayUBound(REALobjectStruct array) {
  auto f = Resolve(gCache.arrayUBound, {"RuntimeUBound"});
  return f ? f(array) : 0;
}

REALArraySetProc REALSetArrayValueObject(REALobjectStruct array) {
  auto f =
      Resolve(gCache.arraySetProc, {"PluginObjectArraySetProc", "RuntimeArrayDirectGetSetProc"});
  return f ? reinterpret_cast<REALArraySetProc>(f(array)) : nullptr;
}

REALArrayInsertProc REALInsertArrayValueObject(REALobjectStruct array) {
  auto f = Resolve(gCache.arrayInsertProc,
                   {"PluginObjectArrayInsertProc", "RuntimeArrayDirectGetInsertProc"});
  return f ? reinterpret_cast<REALArrayInsertProc>(f(array)) : nullptr;
}

REALobjectStruct REALNewMemoryBlockOriginal(int32_t size) {
  auto f = Resolve(gCache.newMemoryBlock, {"newMemoryBlock"});
  return f ? f(size) : nullptr;
}

void* REALMemoryBlockGetPtr(REALobjectStruct block) {
  auto f = Resolve(gCache.memoryBlockGetPtr, {"memoryBlockGetPtr"});
  return f ? f(block) : nullptr;
}

REALobjectStruct REALFolderItemFromFSSpec(const FSSpec* spec) {
  auto f = Resolve(gCache.folderItemFromFSSpec, {"FolderItemFromFSSpec"});
  return f ? f(spec) : nullptr;
}

REALobjectStruct REALFolderItemFromParentFSRef(const FSRef* parent, const HFSUniStr255* name) {
  auto f = Resolve(gCache.folderItemFromParentFSRef, {"REALFolderItemFromParentFSRef"});
  return f ? f(parent, name) : nullptr;
}

void ResetPluginSupportForTesting() {
  gResolver = nullptr;
  gHostVersion = 0.0;
  CurrentREALControlVersion = 9;
  gCache = Cache{};
  LastDictionary = nullptr;
  LastDictionarySetter = nullptr;
  GetTrueFolderItem = nullptr;
  doneGetTrueFolderItem = false;
}
