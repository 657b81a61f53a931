/*
 * Looks host callbacks up by name through the resolver stored at plug-in entry, and caches each
 * one in a table indexed by slot. The header's typed call wrappers reach that table through
 * ResolveHostCallback. A few wrappers adapt rows whose host signature differs from the plug-in
 * side. The reset returns every global to its state before entry.
 */
#include "HostCallbacks.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "CFToHost.h"

REALResolver gResolver = nullptr;
double gHostVersion = 0.0;
int32_t CurrentREALControlVersion = 9;

namespace {

using Slot = REALHostCallback;

// One cached callback per row of the host interface, null until one of its names resolves.
REALproc gCache[kREALHostCallbackCount] = {};

// The names of each row, in row order.
const std::span<const char* const> kNamesOf[] = {
#define PLUGIN_NAMES_OF(slot, ...) REALHostCallbackRow<Slot::slot>::kNames,
    REAL_HOST_CALLBACKS(PLUGIN_NAMES_OF)
#undef PLUGIN_NAMES_OF
};

}  // namespace

REALproc ResolveHostCallback(REALHostCallback slot) {
  REALproc& cached = gCache[size_t(slot)];
  // A null entry is looked up again on every call. Names are tried in row order and the first
  // non-null one wins, so "REALSetPropValueInt" is asked for only when "REALSetPropValueInteger"
  // gives null.
  if (!cached && gResolver) {
    for (const char* name : kNamesOf[size_t(slot)])
      if ((cached = gResolver(name))) break;
  }
  return cached;
}

REALproc REALLoadFrameworkMethod(const char* declaration) {
  return RawHostCall<Slot::LoadGlobalMethod>{}(nullptr, declaration);
}

HostObject REALNewVariantBoolean(bool value) {
  return HostObject::Adopt(RawHostCall<Slot::BooleanToVariant>{}(value ? 1 : 0));
}

REALArraySetProc REALSetArrayValueObject(REALobjectStruct array) {
  return reinterpret_cast<REALArraySetProc>(RawHostCall<Slot::ArraySetProc>{}(array));
}

REALArrayInsertProc REALInsertArrayValueObject(REALobjectStruct array) {
  return reinterpret_cast<REALArrayInsertProc>(RawHostCall<Slot::ArrayInsertProc>{}(array));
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
