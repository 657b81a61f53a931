/*
 * Keeps one process-wide list of class descriptions and builds them from the word arrays plug-ins
 * hand over. RegisterPluginClassRecord reads a record's name, sizes, constructor, destructor,
 * properties, methods and events, stores the result, and writes back into the record the
 * instance-data offset and the address of each stored event. Property, method and plug-in-base
 * lookups walk the super chain, which ResolveSupers links by name. PluginInstance puts a
 * zero-filled data block after each object in one allocation and runs the base's constructor and
 * destructor on it.
 */
#include "runtime/PluginClasses.h"

#include <cstring>
#include <new>

#include "runtime/Strings.h"

namespace rt {

const ClassInfo* ClassInfo::PluginBase() const {
  // Starts at this class itself, so a plug-in class is its own base; a subclass reaches its base
  // only once ResolveSupers has linked super.
  for (const ClassInfo* c = this; c; c = c->super)
    if (c->kind == Kind::Plugin) return c;
  return nullptr;
}

const ClassInfo::Property* ClassInfo::FindProperty(std::string_view propertyName) const {
  // The nearest class wins: a name declared both here and in a super yields this class's entry.
  for (const ClassInfo* c = this; c; c = c->super)
    for (const auto& p : c->properties)
      if (StrEqual(p.name, propertyName)) return &p;
  return nullptr;
}

PluginFunction ClassInfo::FindMethod(std::string_view declaration) const {
  for (const ClassInfo* c = this; c; c = c->super)
    for (const auto& m : c->methods)
      if (StrEqual(m.declaration, declaration)) return m.function;
  return nullptr;
}

ClassRegistry& ClassRegistry::Get() {
  // Created on first use and never deleted, so the references it hands out stay valid until the
  // process ends.
  static ClassRegistry* registry = new ClassRegistry();
  return *registry;
}

ClassInfo* ClassRegistry::Find(std::string_view name) {
  for (auto& c : classes_)
    if (StrEqual(c.name, name)) return &c;
  return nullptr;
}

ClassInfo& ClassRegistry::Add(ClassInfo info) {
  classes_.push_back(std::move(info));
  // Owners must point at the stored copy, not the moved-from argument; growing a deque at the back
  // leaves earlier elements in place, so these addresses hold.
  for (auto& e : classes_.back().events) e.owner = &classes_.back();
  return classes_.back();
}

const PluginEventInfo* ClassRegistry::FindEvent(Word eventWord) const {
  for (const auto& c : classes_)
    for (const auto& e : c.events)
      if (reinterpret_cast<Word>(&e) == eventWord) return &e;
  return nullptr;
}

void ClassRegistry::ResolveSupers() {
  for (auto& c : classes_) {
    // Already linked classes are skipped, so a later call links only classes whose super was
    // registered since; an unknown name leaves super null.
    if (c.superName.empty() || c.super) continue;
    const ClassInfo* s = Find(c.superName);
    // A class naming itself would make every super walk loop forever.
    if (s != &c) c.super = s;
  }
}

const ClassInfo* ClassRegistry::ClassOf(Object* object) {
  if (!object) return nullptr;
  if (auto* p = dynamic_cast<PluginInstance*>(object)) return &p->Class();
  return Find(object->ClassName());
}

namespace {

std::string Text(Word w) {
  return w ? std::string(reinterpret_cast<const char*>(w)) : std::string();
}

std::string EventName(const std::string& declaration) {
  // For "Action(x As Integer)" cut is 6 and the name is "Action"; without a "(" the whole
  // declaration is kept, less trailing blanks.
  auto cut = declaration.find('(');
  std::string name = declaration.substr(0, cut);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

void ReadProperties(Word list, Word count, size_t width, std::vector<ClassInfo::Property>& out) {
  if (!list) return;
  const Word* rec = reinterpret_cast<const Word*>(list);
  for (Word k = 0; k < count; ++k, rec += width) {
    ClassInfo::Property p;
    p.name = Text(rec[record::kPropName]);
    p.type = Text(rec[record::kPropType]);
    p.direct = record::IsDirectAccess(rec[record::kPropGetter]) &&
               record::IsDirectAccess(rec[record::kPropSetter]);
    p.param = static_cast<int32_t>(rec[record::kPropParam]);
    out.push_back(std::move(p));
  }
}

void ReadMethods(Word list, Word count, size_t width, std::vector<ClassInfo::Method>& out) {
  if (!list) return;
  const Word* rec = reinterpret_cast<const Word*>(list);
  for (Word k = 0; k < count; ++k, rec += width)
    out.push_back({Text(rec[record::kMethodDeclaration]),
                   reinterpret_cast<PluginFunction>(rec[record::kMethodFunction])});
}

}  // namespace

bool RegisterPluginClassRecord(Word* rec) {
  if (!rec || !rec[record::kName]) return false;
  auto& registry = ClassRegistry::Get();
  ClassInfo info;
  info.kind = ClassInfo::Kind::Plugin;
  info.name = Text(rec[record::kName]);
  if (registry.Find(info.name)) return false;
  info.superName = Text(rec[record::kSuperName]);
  info.record = rec;
  info.version = static_cast<int>(rec[record::kVersion]);
  // Records of version 9 and below use the narrower V9 widths for properties, methods and events.
  const bool old = info.version < 10;
  info.dataSize = rec[record::kDataSize];
  info.constructor = reinterpret_cast<PluginFunction>(rec[record::kConstructor]);
  info.destructor = reinterpret_cast<PluginFunction>(rec[record::kDestructor]);
  ReadProperties(rec[record::kProperties], rec[record::kPropertyCount],
                 old ? record::kPropertyWordsV9 : record::kPropertyWords, info.properties);
  ReadMethods(rec[record::kMethods], rec[record::kMethodCount],
              old ? record::kMethodWordsV9 : record::kMethodWords, info.methods);
  ReadMethods(rec[record::kSharedMethods], rec[record::kSharedMethodCount],
              old ? record::kMethodWordsV9 : record::kMethodWords, info.methods);

  Word* events = reinterpret_cast<Word*>(rec[record::kEvents]);
  const size_t eventWidth = old ? record::kEventWordsV9 : record::kEventWords;
  for (Word k = 0; events && k < rec[record::kEventCount]; ++k) {
    std::string decl = Text(events[k * eventWidth + record::kEventDeclaration]);
    info.events.push_back({decl, EventName(decl), nullptr});
  }

  ClassInfo& added = registry.Add(std::move(info));
  rec[record::kDataOffset] = PluginInstance::DataOffset();
  for (size_t k = 0; k < added.events.size(); ++k)
    events[k * eventWidth + record::kEventWord] = reinterpret_cast<Word>(&added.events[k]);
  return true;
}

// Rounds up to a multiple of 16: a 40-byte object gives 48, so instance data starts 16-byte
// aligned relative to the object.
size_t PluginInstance::DataOffset() { return (sizeof(PluginInstance) + 15) & ~size_t(15); }

void* PluginInstance::operator new(size_t size, Tag, size_t dataSize) {
  // Reserves the object, padded to DataOffset, plus dataSize bytes, so Data() lies inside this one
  // allocation.
  return ::operator new(std::max(size, DataOffset()) + dataSize);
}
void PluginInstance::operator delete(void* p, Tag, size_t) noexcept { ::operator delete(p); }
void PluginInstance::operator delete(void* p) noexcept { ::operator delete(p); }

PluginInstance::PluginInstance(const ClassInfo& cls, size_t dataSize)
    : class_(&cls), dataSize_(dataSize) {
  std::memset(Data(), 0, dataSize_);
}

PluginInstance::~PluginInstance() {
  const ClassInfo* base = class_->PluginBase();
  if (base && base->destructor) {
    detail::PluginCallDepth depth;  // what the destructor raises waits for the next call
    reinterpret_cast<void (*)(REALobjectOpaque*)>(base->destructor)(Handle(this));
  }
}

Ref<PluginInstance> PluginInstance::Create(const ClassInfo& cls) {
  const ClassInfo* base = cls.PluginBase();
  if (!base) return nullptr;
  auto obj =
      Ref<PluginInstance>::Adopt(new (Tag{}, base->dataSize) PluginInstance(cls, base->dataSize));
  if (base->constructor) {
    detail::PluginCallDepth depth;
    reinterpret_cast<void (*)(REALobjectOpaque*)>(base->constructor)(Handle(obj.get()));
  }
  return obj;
}

}  // namespace rt
