// The support code's globals and its calls of the host callbacks.  Each callback is asked for by
// name on first use and cached, and asked for again at the next use while the host has not
// offered it; without it a call does nothing and returns Nil, 0 or null.  A callback whose row
// says its result is New hands that result over in an owning handle.
#pragma once

#include <CoreServices/Files.h>

#include <cstdint>
#include <type_traits>
#include <utility>

#include "REALplugin.h"
#include "tde/UniqueHandle.h"

extern REALResolver gResolver;
// The number the host's REALGetRBVersion returned during REALPluginMain; 0.0 until then.
extern double gHostVersion;
// The negotiated interface version, 9 to 13.
extern int32_t CurrentREALControlVersion;

// The callback of a row, from the cache or the resolver; null while the host offers none.
REALproc ResolveHostCallback(REALHostCallback slot);

// Calls the callback of row S; without it, does nothing and gives the result type's zero.
template <REALHostCallback S, class F = typename REALHostCallbackRow<S>::Function>
struct RawHostCall;
template <REALHostCallback S, class R, class... A>
struct RawHostCall<S, R (*)(A...)> {
  R operator()(A... args) const {
    auto f = reinterpret_cast<R (*)(A...)>(ResolveHostCallback(S));
    if constexpr (std::is_void_v<R>) {
      if (f) f(args...);
    } else {
      return f ? f(args...) : R{};
    }
  }
};

template <class H, REALHostCallback Unlock>
void DropHostReference(H handle) {
  RawHostCall<Unlock>{}(handle);
}

// One reference to a host object or string, dropped when the handle goes.  Detach hands it to
// whoever keeps it then: the host, for a result; a field of the instance data.
template <class H, REALHostCallback Lock, REALHostCallback Unlock>
class HostRef : public tde::UniqueHandle<H, &DropHostReference<H, Unlock>> {
  using Base = tde::UniqueHandle<H, &DropHostReference<H, Unlock>>;

 public:
  HostRef() = default;
  // Takes over a reference: what a New callback or a plug-in function returned.
  static HostRef Adopt(H handle) { return HostRef(handle); }
  // Adds a reference of its own to a borrowed handle.
  static HostRef Borrow(H handle) {
    if (handle) RawHostCall<Lock>{}(handle);
    return HostRef(handle);
  }

 private:
  explicit HostRef(H handle) : Base(handle) {}
};
using HostObject =
    HostRef<REALobjectStruct, REALHostCallback::LockObject, REALHostCallback::UnlockObject>;
using HostString =
    HostRef<REALstringStruct, REALHostCallback::LockString, REALHostCallback::UnlockString>;

// Drops the reference that a field or a byref slot holds and leaves it Nil.
inline void DropReference(REALobjectStruct& slot) {
  HostObject::Adopt(std::exchange(slot, nullptr)).Reset();
}
inline void DropReference(REALstringStruct& slot) {
  HostString::Adopt(std::exchange(slot, nullptr)).Reset();
}

// The call of row S as the plug-in code makes it: a New object or string comes adopted.
template <REALHostCallback S, class F = typename REALHostCallbackRow<S>::Function>
struct HostCall;
template <REALHostCallback S, class R, class... A>
struct HostCall<S, R (*)(A...)> {
  static constexpr bool kAdopts = REALHostCallbackRow<S>::kResult == REALResult::New;
  static_assert(!kAdopts || std::is_same_v<R, REALobjectStruct> ||
                std::is_same_v<R, REALstringStruct>);
  auto operator()(A... args) const {
    if constexpr (!kAdopts)
      return RawHostCall<S>{}(args...);
    else if constexpr (std::is_same_v<R, REALobjectStruct>)
      return HostObject::Adopt(RawHostCall<S>{}(args...));
    else
      return HostString::Adopt(RawHostCall<S>{}(args...));
  }
};

// The callbacks under the names the plug-in code knows them by.  References are dropped and
// added only through HostRef.
#define PLUGIN_HOST_CALLS(X)                        \
  X(REALRegisterClass, RegisterClass)               \
  X(REALnewInstance, NewInstance)                   \
  X(REALGetEventInstance, GetEventInstance)         \
  X(originalREALBuildString, BuildString)           \
  X(REALSetStringEncoding, SetStringEncoding)       \
  X(REALSetPropValueString, SetPropValueString)     \
  X(REALSetPropValueInteger, SetPropValueInteger)   \
  X(REALRaiseException, RaiseException)             \
  X(REALLoadObjectMethod, LoadObjectMethod)         \
  X(REALNewVariantString, StringToVariant)          \
  X(REALNewVariantInteger, IntegerToVariant)        \
  X(REALNewVariantDouble, DoubleToVariant)          \
  X(REALNewVariantInt64, Int64ToVariant)            \
  X(REALCreateArray, CreateArray)                   \
  X(REALGetArrayUBound, ArrayUBound)                \
  X(REALNewMemoryBlockOriginal, NewMemoryBlock)     \
  X(REALMemoryBlockGetPtr, MemoryBlockGetPtr)       \
  X(REALFolderItemFromFSSpec, FolderItemFromFSSpec) \
  X(REALFolderItemFromParentFSRef, FolderItemFromParentFSRef)
#define PLUGIN_HOST_CALL(name, slot) inline constexpr HostCall<REALHostCallback::slot> name{};
PLUGIN_HOST_CALLS(PLUGIN_HOST_CALL)
#undef PLUGIN_HOST_CALL
#undef PLUGIN_HOST_CALLS

// The callbacks whose plug-in side differs from the host's row: a global method is looked up
// with no object, a Boolean goes over as 0 or 1, and the array procedures come typed.
REALproc REALLoadFrameworkMethod(const char* declaration);
HostObject REALNewVariantBoolean(bool value);
REALArraySetProc REALSetArrayValueObject(REALobjectStruct array);
REALArrayInsertProc REALInsertArrayValueObject(REALobjectStruct array);

// Forgets the resolver, the host version and every cached callback, as before REALPluginMain.
// For tests of the support code, which load it into one process many times over.
void ResetPluginSupportForTesting();
