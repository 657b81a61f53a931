// The host callbacks that plug-ins resolve by name, and the resolver that hands them out.
// No C++ exception leaves a callback towards plug-in code: a failure becomes the pending
// exception that the program sees once the plug-in has returned.
#include <CoreFoundation/CFURL.h>
#include <CoreServices/Files.h>

#include <string>
#include <type_traits>
#include <unordered_map>

#include "runtime/Date.h"
#include "runtime/Dictionary.h"
#include "runtime/FolderItem.h"
#include "runtime/MemoryBlock.h"
#include "runtime/ObjectArray.h"
#include "runtime/PluginClasses.h"
#include "runtime/PluginHost.h"
#include "runtime/PluginValues.h"
#include "runtime/Runtime.h"
#include "tde/Handles.h"

namespace rt {
namespace {

using ObjectHandle = REALobjectOpaque*;
using StringHandle = REALstringOpaque*;

using detail::Guarded;

// Detach hands over the Ref's reference without releasing it, so the handle carries a new
// reference that UnlockObject later gives back.
ObjectHandle Give(Ref<Object> o) { return Handle(o.Detach()); }

ObjectHandle Box(Variant v) {
  // The Variant is moved into a new VariantObject, and nullptr is returned if making it throws.
  return Guarded<ObjectHandle>(nullptr, [&] { return Give(New<VariantObject>(std::move(v))); });
}

// --- version and registration ---

double GetRBVersion() { return RuntimeGetRBVersion(); }

void RegisterPluginVersion(int32_t) {
  // The record's first word carries the version the plug-in chose; nothing else depends on it.
}

void RegisterClass(REALclassDefinition* rec) {
  // The record is read as a row of words by PluginABI's slots, since interface-9 plug-ins hand
  // over shorter rows than the current struct.
  Guarded([&] { RegisterPluginClassRecord(reinterpret_cast<Word*>(rec)); });
}

// --- objects and events ---

ObjectHandle NewInstance(const char* className) {
  // A Nil class name gives Nil without a lookup.
  if (!className) return nullptr;
  return Guarded<ObjectHandle>(nullptr, [&] {
    auto& registry = ClassRegistry::Get();
    ClassInfo* c = registry.Find(className);
    // An unknown class name gives Nil rather than an exception.
    if (!c) return ObjectHandle{};
    // A runtime class is made by its factory, and one without a factory gives Nil. A plug-in class
    // has ResolveSupers run before each instance is created.
    if (c->kind == ClassInfo::Kind::Runtime) return c->factory ? Give(c->factory()) : nullptr;
    registry.ResolveSupers();
    return Give(PluginInstance::Create(*c));
  });
}

PluginFunction GetEventInstance(ObjectHandle object, Word eventWord) {
  auto* inst = dynamic_cast<PluginInstance*>(FromHandle(object));
  const PluginEventInfo* event = ClassRegistry::Get().FindEvent(eventWord);
  // The result is Nil for any object that is not a plug-in instance, and for an event word the
  // registry does not know.
  if (!inst || !event) return nullptr;
  // The walk goes up from the instance's class and stops before the class that declared the event.
  // For C : B : A, with A declaring the event, C's handler wins, then B's; A's own handlers are
  // never consulted.
  for (const ClassInfo* c = &inst->Class(); c && c != event->owner; c = c->super) {
    for (const auto& h : c->handlers)
      if (StrEqual(h.event, event->name)) return h.handler;
  }
  return nullptr;
}

void LockObject(ObjectHandle o) {
  // Nil handles are ignored. Each Lock is one Retain and must be paired with one Unlock, which is
  // one Release.
  if (o) FromHandle(o)->Retain();
}
void UnlockObject(ObjectHandle o) {
  if (o) FromHandle(o)->Release();
}
void LockString(StringHandle s) {
  if (s) FromHandle(s)->Retain();
}
void UnlockString(StringHandle s) {
  if (s) FromHandle(s)->Release();
}

// --- strings and properties ---

StringHandle BuildString(const void* bytes, int32_t length) {
  // A negative length, or null bytes with a positive length, gives Nil.
  if (length < 0 || (!bytes && length > 0)) return nullptr;
  return Guarded<StringHandle>(nullptr, [&] {
    std::string text(static_cast<const char*>(bytes), static_cast<size_t>(length));
    // The string starts with kEncodingUnknown and is read as UTF-8 until SetStringEncoding retags
    // it. Its one reference goes to the plug-in.
    return Handle(new HostString(std::move(text), kEncodingUnknown));
  });
}

void SetStringEncoding(StringHandle s, uint32_t encoding) {
  // This only retags the string; its bytes stay as they are.
  if (s) FromHandle(s)->SetEncoding(encoding);
}

// Writes a property of type `type`: a plug-in instance's field at its resolved offset, or any
// other object through its class's own setter.  1 when written.
template <class WriteField, class WriteOther>
int32_t SetPropValue(ObjectHandle object, const char* prop, const char* type, WriteField writeField,
                     WriteOther writeOther) {
  Object* o = FromHandle(object);
  if (!o || !prop) return 0;
  return Guarded<int32_t>(0, [&]() -> int32_t {
    const ClassInfo* c = ClassRegistry::Get().ClassOf(o);
    if (!c) return 0;
    if (auto* inst = dynamic_cast<PluginInstance*>(o)) {
      const auto* p = c->FindProperty(prop);
      // A plug-in instance's property is written only when its class declares it direct and with
      // exactly the named type. A computed property or a type mismatch returns 0.
      if (!p || !p->direct || !StrEqual(p->type, type)) return 0;
      // The field lies at the instance's data offset plus the property's param. With a data offset
      // of 16 and a param of 8, byte 24 is written.
      writeField(inst, int32_t(PluginInstance::DataOffset()) + p->param);
      return 1;
    }
    // Other objects go through their class's setter, and a class without one returns 0.
    return writeOther(*c, o) ? 1 : 0;
  });
}

int32_t SetPropValueString(ObjectHandle object, const char* prop, StringHandle value) {
  return SetPropValue(
      object, prop, "String",
      [&](PluginInstance* inst, int32_t offset) {
        // A Nil value handle writes the empty string.
        stringSetter(inst, offset, HostStringText(FromHandle(value)));
      },
      [&](const ClassInfo& c, Object* o) {
        return c.setString && c.setString(o, prop, FromHandle(value));
      });
}

int32_t SetPropValueInteger(ObjectHandle object, const char* prop, int32_t value) {
  return SetPropValue(
      object, prop, "Integer",
      [&](PluginInstance* inst, int32_t offset) { intSetter(inst, offset, value); },
      [&](const ClassInfo& c, Object* o) { return c.setInteger && c.setInteger(o, prop, value); });
}

// --- exceptions and methods ---

void RaiseException(ObjectHandle exception) {
  Object* o = FromHandle(exception);
  // A Nil exception object raises nothing.
  if (!o) return;
  Guarded([&] {
    // An ExceptionObject becomes its own exception. Any other object becomes a RuntimeException
    // naming its class, such as "A plug-in raised an object of class Dictionary.".
    if (auto* e = dynamic_cast<ExceptionObject*>(o))
      KeepPendingException(e->ToException());
    else
      KeepPendingException(std::make_exception_ptr(
          RuntimeException("A plug-in raised an object of class " + o->ClassName() + ".")));
  });
}

PluginFunction LoadObjectMethod(ObjectHandle object, const char* declaration) {
  if (!object || !declaration) return nullptr;
  return Guarded<PluginFunction>(nullptr, [&]() -> PluginFunction {
    const ClassInfo* c = ClassRegistry::Get().ClassOf(FromHandle(object));
    // The method is looked up by its declaration text in the object's class. An object of unknown
    // class gives nullptr.
    return c ? c->FindMethod(declaration) : nullptr;
  });
}

ObjectHandle GetTrueFolderItem(StringHandle path, int32_t pathMode) {
  return Guarded<ObjectHandle>(nullptr, [&]() -> ObjectHandle {
    std::string text = HostStringText(FromHandle(path));
    // A Nil or empty path gives Nil.
    if (text.empty()) return nullptr;
    if (pathMode == 2) {  // a file URL
      tde::CFRef<CFStringRef> s(
          CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8));
      tde::CFRef<CFURLRef> url(s ? CFURLCreateWithString(nullptr, s.get(), nullptr) : nullptr);
      // A URL that CoreFoundation cannot parse, or whose file system path does not fit in 4096
      // bytes, gives Nil.
      UInt8 buf[4096];
      if (!url || !CFURLGetFileSystemRepresentation(url.get(), true, buf, sizeof buf))
        return nullptr;
      text = reinterpret_cast<char*>(buf);
    }
    // Native and shell paths alike: an absolute path; a relative one names nothing, since the
    // current folder means nothing to the program.
    if (text[0] != '/') return nullptr;
    // lexically_normal folds "." and ".." without touching the disk, so "/a/./b/../c" becomes
    // "/a/c".
    return Give(New<FolderItem>(std::filesystem::path(text).lexically_normal()));
  });
}

PluginFunction LoadGlobalMethod(const char*, const char* declaration) {
  using Row = REALHostMethodRow<REALHostMethod::GetTrueFolderItem>;
  // Only the GetTrueFolderItem declaration is offered, and the first argument is not read. The
  // static_cast checks the function's type against the row before the reinterpret_cast erases it.
  if (declaration && StrEqual(declaration, Row::kDeclaration))
    return reinterpret_cast<PluginFunction>(static_cast<Row::Function>(&GetTrueFolderItem));
  return nullptr;
}

// --- Variants ---

ObjectHandle StringToVariant(StringHandle s) { return Box(Variant(HostStringText(FromHandle(s)))); }
ObjectHandle IntegerToVariant(int32_t v) { return Box(Variant::FromInteger(v)); }
ObjectHandle DoubleToVariant(double v) { return Box(Variant(v)); }
// Any nonzero value is true.
ObjectHandle BooleanToVariant(int32_t v) { return Box(Variant(v != 0)); }
ObjectHandle Int64ToVariant(int64_t v) { return Box(Variant::FromInt64(v)); }

// --- arrays ---

ObjectHandle CreateArray(int32_t elementType, int32_t upperBound) {
  // An upperBound of -1 makes an empty array. Anything below -1, or any element type but 4, gives
  // Nil.
  if (elementType != 4 || upperBound < -1) return nullptr;  // object arrays only
  return Guarded<ObjectHandle>(nullptr, [&] { return Give(New<ObjectArray>(upperBound)); });
}

int32_t ArrayUBound(ObjectHandle array) {
  auto* a = dynamic_cast<ObjectArray*>(FromHandle(array));
  // A Nil or non-array handle reads as -1, the same as an empty array.
  return a ? a->UBound() : -1;
}

// Like the runtime classes' methods, the array procedures handed Nil in place of their array do
// nothing.
void ArraySet(ObjectHandle array, ObjectHandle value, int32_t index) {
  auto* a = dynamic_cast<ObjectArray*>(FromHandle(array));
  if (!a) return;
  // Borrow gives the array its own reference, and the caller keeps theirs. An index outside 0 to
  // UBound raises OutOfBoundsException inside Guarded.
  Guarded([&] { a->SetItem(index, Ref<Object>::Borrow(FromHandle(value))); });
}

void ArrayInsert(ObjectHandle array, int32_t index, ObjectHandle value) {
  auto* a = dynamic_cast<ObjectArray*>(FromHandle(array));
  if (!a) return;
  // Unlike ArraySet, an index equal to Count is accepted and appends the value.
  Guarded([&] { a->Insert(index, Ref<Object>::Borrow(FromHandle(value))); });
}

// The procedures have the types that the plug-ins call them by.
static_assert(std::is_same_v<decltype(&ArraySet), REALArraySetProc>);
static_assert(std::is_same_v<decltype(&ArrayInsert), REALArrayInsertProc>);

PluginFunction ArraySetProc(ObjectHandle array) {
  // The procedure is handed out only for an actual ObjectArray, so it is never called on another
  // object through this route.
  return dynamic_cast<ObjectArray*>(FromHandle(array)) ? reinterpret_cast<PluginFunction>(&ArraySet)
                                                       : nullptr;
}

PluginFunction ArrayInsertProc(ObjectHandle array) {
  return dynamic_cast<ObjectArray*>(FromHandle(array))
             ? reinterpret_cast<PluginFunction>(&ArrayInsert)
             : nullptr;
}

// --- memory blocks and folder items ---

ObjectHandle NewMemoryBlock(int32_t size) {
  // A negative size gives Nil. An allocation failure is caught here and also gives Nil.
  if (size < 0) return nullptr;
  try {
    return Give(New<MemoryBlock>(static_cast<size_t>(size)));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void* MemoryBlockGetPtr(ObjectHandle block) {
  auto* m = dynamic_cast<MemoryBlock*>(FromHandle(block));
  // A block of size 0 has no bytes and gives nullptr.
  return m ? m->Data() : nullptr;
}

ObjectHandle FolderItemFromFSSpec(const FSSpec* spec) {
  UInt8 path[4096];
  // The path is written into a 4096-byte buffer, and a failure there gives Nil.
  if (!spec || TDEFSSpecMakePath(spec, path, sizeof path) != noErr) return nullptr;
  return Guarded<ObjectHandle>(nullptr, [&] {
    return Give(New<FolderItem>(std::filesystem::path(reinterpret_cast<char*>(path))));
  });
}

ObjectHandle FolderItemFromParentFSRef(const FSRef* parent, const HFSUniStr255* name) {
  UInt8 path[4096];
  // Only HFS names of 1 to 255 UTF-16 units are accepted.
  if (!parent || !name || name->length == 0 || name->length > 255) return nullptr;
  if (FSRefMakePath(parent, path, sizeof path) != noErr) return nullptr;
  tde::CFRef<CFStringRef> leafCF(
      CFStringCreateWithCharacters(nullptr, name->unicode, name->length));
  // 255 UTF-16 units take at most 765 UTF-8 bytes, so 1024 holds any accepted name with its NUL.
  char leaf[1024] = {};
  bool ok = leafCF && CFStringGetCString(leafCF.get(), leaf, sizeof leaf, kCFStringEncodingUTF8);
  std::string leafText(leaf);
  // Refusing ".", ".." and names containing '/' keeps the leaf to exactly one entry of the parent
  // folder.
  if (!ok || leafText == "." || leafText == ".." || leafText.find('/') != std::string::npos)
    return nullptr;
  return Guarded<ObjectHandle>(nullptr, [&] {
    return Give(New<FolderItem>(std::filesystem::path(reinterpret_cast<char*>(path)) / leafText));
  });
}

// Offers a host function under every name of its callback's row; a function whose type is not
// the row's does not compile.
template <REALHostCallback C>
void Offer(std::unordered_map<std::string, PluginFunction>& table,
           typename REALHostCallbackRow<C>::Function f) {
  // Each alias name of the row is registered, and emplace keeps the first function if a name
  // repeats.
  for (const char* name : REALHostCallbackRow<C>::kNames)
    table.emplace(name, reinterpret_cast<PluginFunction>(f));
}

const std::unordered_map<std::string, PluginFunction>& Callbacks() {
  // The table is built once, on the first call; static initialization is thread-safe in C++11 and
  // later.
  static const auto table = [] {
    std::unordered_map<std::string, PluginFunction> t;
// Each callback slot is offered through the host function of the same name in this file.
#define RT_OFFER(slot, ...) Offer<REALHostCallback::slot>(t, &slot);
    REAL_HOST_CALLBACKS(RT_OFFER)
#undef RT_OFFER
    return t;
  }();
  return table;
}

}  // namespace

PluginFunction PluginResolve(const char* name) {
  if (!name) return nullptr;
  auto it = Callbacks().find(name);
  // An unknown name gives nullptr.
  return it == Callbacks().end() ? nullptr : it->second;
}

}  // namespace rt
