// The host side of the plug-in interface: loading plug-in libraries, the table of plug-in entry
// points filled by signature, property access at resolved offsets, creation of objects by
// class name (plug-in classes, the program's subclasses of them, and the runtime's own classes
// that plug-ins create), and the route by which exceptions that plug-ins raise reach the
// program's code.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/HostString.h"
#include "runtime/Object.h"
#include "runtime/Strings.h"

namespace rt {

// The host version reported to plug-ins (interface 13).
constexpr double kHostVersion = 2016.021;

// A plug-in function of any signature; cast it to its real type to call it.
using PluginFunction = void (*)();
using PluginEntrypointsTable = std::vector<PluginFunction>;

// Registers the runtime's classes that plug-ins create by name (RuntimeClasses.h).  Run once
// before any plug-in is loaded; sets the host version to kHostVersion when start-up has not set
// one.
void RuntimeInitExternalClasses();
// Loads a plug-in library from PluginFolder() and runs its REALPluginMain.  The name is a bare
// file name; "usbtree.dylib" loads "usbtree.so".  Never searches the current folder or the
// library path.  Loads only a plug-in as installed: a regular file of the folder whose bytes
// match the digest that the build recorded beside it (NAME.so.sha256), that the loader can map,
// and that no one but root and the program's owner can change, nor its digest or folder
// (PluginFile.h); the loader maps the very file that was checked.  A plug-in that is refused, or
// missing, is named with the reason in one line on standard error.  Returns whether the library
// was loaded (again true for one already loaded).
bool RuntimeLoadPlugin(std::string_view fileName);
// A table of count entries, owned by the runtime for the life of the process.
PluginEntrypointsTable& RuntimeAllocatePluginEntrypointsTable(size_t count);
// The function registered under "Class.member": a method or shared method by its declaration,
// "__init" for the class constructor, "__exit" for its destructor.  nullptr when none is.
PluginFunction RuntimeLookupPluginEntrypoint(std::string_view signature);
// Links the program's subclasses to the plug-in classes they derive from.
void ResolvePluginClasses();

// Byte offset, from the object's address, of a property that the host reads and writes
// itself; -1 when the class has no such field.  The direction (1 for reading, 0 for writing)
// is taken as callers pass it and does not change the result: a getter and a setter of one
// property resolve the same field.
int32_t GetPluginPropertyParam(std::string_view className, std::string_view propertyName,
                               int direction);
// Typed access at a resolved offset.  A Nil object raises NilObjectException; an offset that
// is not inside the object's instance data raises RuntimeException.
int32_t intGetter(Object* object, int32_t offset);
String stringGetter(Object* object, int32_t offset);
Ref<Object> objGetter(Object* object, int32_t offset);
void intSetter(Object* object, int32_t offset, int32_t value);
// The empty String is stored as Nil.
void stringSetter(Object* object, int32_t offset, const String& value);
void objSetter(Object* object, int32_t offset, Ref<Object> value);

// One remembered offset per accessor, resolved on its first use.
struct PluginPropertyAccessor {
  const char* className;
  const char* propertyName;
  int direction;
  bool resolved = false;
  int32_t offset = -1;
  int32_t Offset() {
    if (!resolved) {
      resolved = true;
      offset = GetPluginPropertyParam(className, propertyName, direction);
    }
    return offset;
  }
};

// A new object of a class known by name: a plug-in class (its constructor runs), a program's
// subclass of one, or a runtime class.  Nil for an unknown name.
Ref<Object> NewInstanceOf(std::string_view className);

// The program's subclass of a plug-in class, with its own event handlers (by event name).
struct PluginEventHandler {
  std::string event;
  PluginFunction handler;
};
void RegisterPluginSubclass(std::string name, std::string superName,
                            std::vector<PluginEventHandler> handlers);

// The resolver handed to REALPluginMain: the host callback of that name, or nullptr.
PluginFunction PluginResolve(const char* name);

// --- Exceptions across the interface -------------------------------------------------------
// A plug-in raises a host exception while it runs; it reaches the program as a C++
// RuntimeException subclass once the outermost call into plug-in code has returned.
void KeepPendingException(std::exception_ptr e);
bool HasPendingPluginException();
// Throws the pending exception, if any, and clears it.
void ThrowPendingPluginException();

namespace detail {
// Tests: runs with the plug-in's path after its file was checked, before the loader maps it.
void SetBetweenCheckAndLoad(std::function<void(const std::string& path)> hook);

// Runs the body of a host callback that plug-in code called, which no C++ exception may
// unwind: a failure becomes the pending exception and the callback gives fallback.
template <class R, class F>
R Guarded(R fallback, F&& f) {
  try {
    return f();
  } catch (...) {
    KeepPendingException(std::current_exception());
    return fallback;
  }
}
// The same for a callback that gives nothing.
template <class F>
void Guarded(F&& f) {
  Guarded(0, [&] {
    f();
    return 0;
  });
}

struct PluginCallDepth {
  PluginCallDepth();
  ~PluginCallDepth();
  bool Outermost() const;
};
}  // namespace detail

// Runs f, a call into plug-in code; throws what the plug-in raised once f has returned.
// Adopt a returned handle into a Ref inside f, so that nothing leaks when this throws.
template <class F>
decltype(auto) PluginCall(F&& f) {
  using R = std::invoke_result_t<F>;
  detail::PluginCallDepth depth;
  if constexpr (std::is_void_v<R>) {
    f();
    if (depth.Outermost()) ThrowPendingPluginException();
  } else {
    R r = f();
    if (depth.Outermost()) ThrowPendingPluginException();
    return r;
  }
}

// Calls a table entry with the caller's arguments; a missing entry (its plug-in is not
// loaded) raises NilObjectException instead of jumping to nowhere.
template <class R, class... Args>
R CallPluginEntry(PluginFunction entry, Args... args) {
  if (!entry) throw NilObjectException("The plug-in function is not available.");
  auto fn = reinterpret_cast<R (*)(Args...)>(entry);
  return PluginCall([&]() -> R { return fn(args...); });
}

// Performs main run-loop work (plug-in callbacks) under the runtime's exception handling: an
// exception raised there ends up at RuntimeUnhandledException.
void RunMainRunLoopWork(void (*work)(void*), void* context);

// An event handler of the program that plug-in code calls: an exception it throws is kept and
// rethrown once control is back in the program, never unwound through the plug-in.
template <auto Fn>
struct GuardedHandler;
template <class R, class... A, R (*Fn)(A...)>
struct GuardedHandler<Fn> {
  static R Call(A... args) {
    try {
      return Fn(args...);
    } catch (...) {
      KeepPendingException(std::current_exception());
      if constexpr (!std::is_void_v<R>) return R{};
    }
  }
  static PluginFunction Function() { return reinterpret_cast<PluginFunction>(&Call); }
};

}  // namespace rt
