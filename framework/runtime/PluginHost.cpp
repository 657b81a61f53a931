#include "runtime/PluginHost.h"

#include <dlfcn.h>

#include <cstring>
#include <deque>
#include <functional>
#include <iostream>
#include <map>

#include "runtime/PluginClasses.h"
#include "runtime/PluginFile.h"
#include "runtime/PluginLoaderPath.h"
#include "runtime/Runtime.h"
#include "runtime/RuntimeClasses.h"
#include "tde/UniqueFd.h"
#include "tde/UniqueHandle.h"

namespace rt {
namespace {

struct HostState {
  int depth = 0;
  std::exception_ptr pending;
  // By the plug-in's path: the library and the descriptor it was mapped from, never closed.
  struct Loaded {
    void* library;
    tde::UniqueFd fd;
  };
  std::map<std::string, Loaded> loaded;
  std::function<void(const std::string&)> betweenCheckAndLoad;
  std::deque<PluginEntrypointsTable> tables;
};

// A library opened but not yet started; one that is not a plug-in is closed again.
void CloseLibrary(void* lib) { ::dlclose(lib); }
using OpenedLibrary = tde::UniqueHandle<void*, &CloseLibrary>;

HostState& State() {
  static HostState* s = new HostState();
  return *s;
}

uint8_t* Field(Object* object, int32_t offset, size_t size) {
  if (!object) throw NilObjectException();
  auto* inst = dynamic_cast<PluginInstance*>(object);
  const auto start = static_cast<int64_t>(PluginInstance::DataOffset());
  if (!inst || offset < start || offset + int64_t(size) > start + int64_t(inst->DataSize()))
    throw RuntimeException("The object has no property at offset " + std::to_string(offset) + ".");
  return reinterpret_cast<uint8_t*>(inst) + offset;
}

}  // namespace

void RuntimeInitExternalClasses() {
  if (RuntimeGetRBVersion() == 0) RuntimeSetRBVersion(kHostVersion);
  RegisterRuntimeClasses();
}

bool RuntimeLoadPlugin(std::string_view fileName) {
  std::string name(fileName);
  if (name.empty() || name[0] == '.' || name.find('/') != std::string::npos) return false;
  const std::string dylib = ".dylib";
  if (name.size() > dylib.size() &&
      name.compare(name.size() - dylib.size(), dylib.size(), dylib) == 0)
    name.replace(name.size() - dylib.size(), dylib.size(), ".so");
  else if (name.find('.') == std::string::npos)
    name += ".so";
  const std::filesystem::path folder = PluginFolder();
  if (!folder.is_absolute()) return false;
  const std::string path = (folder / name).string();

  auto& s = State();
  if (s.loaded.count(path)) return true;
  // Without a word the user sees only an adapter that is never detected.
  auto refuse = [&](const std::string& reason) {
    std::cerr << "Plug-in " << path << " not loaded: " << reason << std::endl;
    return false;
  };
  // Only a plug-in as the build made and the installer put it is loaded: its bytes match the
  // digest the build recorded, and no one but root and the program's owner can change the file,
  // its digest or its folder (PluginFile.h).
  PluginFileCheck check = CheckPluginFile(folder, name, ProgramOwner());
  if (!check.plugin) return refuse(check.refusal);
  if (s.betweenCheckAndLoad) s.betweenCheckAndLoad(path);
  // The loader is handed the checked descriptor, not the path: a file put in the path's place
  // meanwhile is never mapped, and a write into the checked file shows in its identity, compared
  // last of all.  The descriptor stays open while the library is mapped.  $ORIGIN of the library
  // then names a folder of /proc, which holds no library: our own library is found through the
  // program's run path (cmake/RunPaths.cmake).
  const int fd = check.plugin->fd.get();
  const LoaderPath loaderPath = LoaderPathOf(fd);
  if (loaderPath.path.empty())
    return refuse("its descriptor cannot be handed to the loader: " + loaderPath.refusal);
  if (IdentityOf(fd) != check.plugin->identity) return refuse("it changed after it was checked");
  OpenedLibrary lib(::dlopen(loaderPath.path.c_str(), RTLD_NOW | RTLD_LOCAL));
  if (!lib) {
    const char* error = ::dlerror();
    return refuse(std::string("is not a loadable image: ") +
                  (error ? error : "the loader refused it"));
  }
  using Main = void (*)(PluginFunction(*)(const char*));
  auto main = reinterpret_cast<Main>(::dlsym(lib.get(), "REALPluginMain"));
  if (!main) return refuse("is not a loadable image: it has no REALPluginMain");
  s.loaded.emplace(path, HostState::Loaded{lib.Detach(), std::move(check.plugin->fd)});
  try {
    PluginCall([&] { main(&PluginResolve); });
  } catch (...) {
    // Nothing of the binding is reported; the plug-in's classes are what it registered.
  }
  return true;
}

namespace detail {
void SetBetweenCheckAndLoad(std::function<void(const std::string& path)> hook) {
  State().betweenCheckAndLoad = std::move(hook);
}
}  // namespace detail

PluginEntrypointsTable& RuntimeAllocatePluginEntrypointsTable(size_t count) {
  return State().tables.emplace_back(count, nullptr);
}

PluginFunction RuntimeLookupPluginEntrypoint(std::string_view signature) {
  auto dot = signature.find('.');
  if (dot == std::string_view::npos) return nullptr;
  ClassInfo* c = ClassRegistry::Get().Find(signature.substr(0, dot));
  if (!c || c->kind != ClassInfo::Kind::Plugin) return nullptr;
  std::string_view member = signature.substr(dot + 1);
  if (member == "__init") return c->constructor;
  if (member == "__exit") return c->destructor;
  for (const auto& m : c->methods)
    if (m.declaration == member) return m.function;
  return nullptr;
}

void ResolvePluginClasses() { ClassRegistry::Get().ResolveSupers(); }

int32_t GetPluginPropertyParam(std::string_view className, std::string_view propertyName, int) {
  auto& registry = ClassRegistry::Get();
  registry.ResolveSupers();
  ClassInfo* c = registry.Find(className);
  if (!c || !c->PluginBase()) return -1;
  const auto* p = c->FindProperty(propertyName);
  if (!p || !p->direct || p->param < 0) return -1;
  return static_cast<int32_t>(PluginInstance::DataOffset()) + p->param;
}

int32_t intGetter(Object* object, int32_t offset) {
  int32_t v;
  std::memcpy(&v, Field(object, offset, sizeof v), sizeof v);
  return v;
}

String stringGetter(Object* object, int32_t offset) {
  HostString* s;
  std::memcpy(&s, Field(object, offset, sizeof s), sizeof s);
  return HostStringText(s);
}

Ref<Object> objGetter(Object* object, int32_t offset) {
  Object* o;
  std::memcpy(&o, Field(object, offset, sizeof o), sizeof o);
  return Ref<Object>::Borrow(o);
}

void intSetter(Object* object, int32_t offset, int32_t value) {
  std::memcpy(Field(object, offset, sizeof value), &value, sizeof value);
}

void stringSetter(Object* object, int32_t offset, const String& value) {
  uint8_t* at = Field(object, offset, sizeof(HostString*));
  HostString* old;
  std::memcpy(&old, at, sizeof old);
  HostString* fresh = value.empty() ? nullptr : HostString::FromUtf8(value).Detach();
  std::memcpy(at, &fresh, sizeof fresh);
  if (old) old->Release();
}

void objSetter(Object* object, int32_t offset, Ref<Object> value) {
  uint8_t* at = Field(object, offset, sizeof(Object*));
  Object* old;
  std::memcpy(&old, at, sizeof old);
  Object* fresh = value.Detach();
  std::memcpy(at, &fresh, sizeof fresh);
  if (old) old->Release();
}

Ref<Object> NewInstanceOf(std::string_view className) {
  auto& registry = ClassRegistry::Get();
  ClassInfo* c = registry.Find(className);
  if (!c) return nullptr;
  if (c->kind == ClassInfo::Kind::Runtime) return c->factory ? c->factory() : nullptr;
  registry.ResolveSupers();
  return PluginCall([&] { return Ref<Object>(PluginInstance::Create(*c)); });
}

void RegisterPluginSubclass(std::string name, std::string superName,
                            std::vector<PluginEventHandler> handlers) {
  auto& registry = ClassRegistry::Get();
  if (registry.Find(name)) return;
  ClassInfo c;
  c.kind = ClassInfo::Kind::Subclass;
  c.name = std::move(name);
  c.superName = std::move(superName);
  c.handlers = std::move(handlers);
  registry.Add(std::move(c));
  registry.ResolveSupers();
}

void KeepPendingException(std::exception_ptr e) {
  auto& s = State();
  if (!s.pending) s.pending = std::move(e);
}

bool HasPendingPluginException() { return State().pending != nullptr; }

void ThrowPendingPluginException() {
  auto& s = State();
  if (s.pending) std::rethrow_exception(std::exchange(s.pending, nullptr));
}

namespace detail {
PluginCallDepth::PluginCallDepth() { ++State().depth; }
PluginCallDepth::~PluginCallDepth() { --State().depth; }
bool PluginCallDepth::Outermost() const { return State().depth == 1; }
}  // namespace detail

void RunMainRunLoopWork(void (*work)(void*), void* context) {
  _CallFunctionWithExceptionHandling([&] { PluginCall([&] { work(context); }); });
}

}  // namespace rt
