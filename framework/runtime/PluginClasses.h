// The runtime's registry of classes known by name across the plug-in interface: classes that
// plug-ins register from their class records, the program's subclasses of them, and the
// runtime's own classes that plug-ins create.  And PluginInstance, the object of a plug-in
// class, whose instance data follows it in the same allocation.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/HostString.h"
#include "runtime/Object.h"
#include "runtime/PluginABI.h"
#include "runtime/PluginHost.h"

namespace rt {

struct ClassInfo;

// One event of a plug-in class.  Its address is the event word written into the record.
struct PluginEventInfo {
  std::string declaration;
  std::string name;  // the declaration up to "("
  const ClassInfo* owner = nullptr;
};

struct ClassInfo {
  enum class Kind { Plugin, Subclass, Runtime };
  struct Property {
    std::string name, type;
    bool direct = false;  // the host reads and writes the field itself
    int32_t param = 0;    // the field's byte offset within the instance data
  };
  struct Method {
    std::string declaration;
    PluginFunction function = nullptr;
  };

  Kind kind = Kind::Runtime;
  std::string name, superName;
  const ClassInfo* super = nullptr;

  // Plug-in classes.
  Word* record = nullptr;
  int version = 13;
  size_t dataSize = 0;
  PluginFunction constructor = nullptr, destructor = nullptr;
  std::vector<Property> properties;
  std::vector<Method> methods;  // instance and shared
  std::deque<PluginEventInfo> events;

  // The program's subclasses.
  std::vector<PluginEventHandler> handlers;

  // Runtime classes.
  std::function<Ref<Object>()> factory;
  std::function<bool(Object*, std::string_view, int32_t)> setInteger;
  std::function<bool(Object*, std::string_view, HostString*)> setString;

  // The plug-in class this class is or derives from; nullptr when none.
  const ClassInfo* PluginBase() const;
  const Property* FindProperty(std::string_view propertyName) const;
  PluginFunction FindMethod(std::string_view declaration) const;
};

class ClassRegistry {
 public:
  static ClassRegistry& Get();
  ClassInfo* Find(std::string_view name);
  // The class is kept at a stable address for the life of the process.
  ClassInfo& Add(ClassInfo info);
  const PluginEventInfo* FindEvent(Word eventWord) const;
  void ResolveSupers();
  // The class of a host object: its plug-in or subclass record, or the runtime class of its
  // class name; nullptr when the registry does not know it.
  const ClassInfo* ClassOf(Object* object);

 private:
  std::deque<ClassInfo> classes_;
};

// Registers the class record a plug-in hands over; writes the instance-data offset and the
// event words into it.  A second class of the same name is refused.
bool RegisterPluginClassRecord(Word* record);

class PluginInstance final : public Object {
 public:
  // A zero-filled object of cls (a plug-in class or a subclass of one) whose plug-in
  // constructor has run; Nil when cls has no plug-in base.
  static Ref<PluginInstance> Create(const ClassInfo& cls);
  std::string ClassName() const override { return class_->name; }
  const ClassInfo& Class() const { return *class_; }

  // Instance data starts this many bytes after the object's address.
  static size_t DataOffset();
  uint8_t* Data() { return reinterpret_cast<uint8_t*>(this) + DataOffset(); }
  size_t DataSize() const { return dataSize_; }

  struct Tag {};
  static void* operator new(size_t size, Tag, size_t dataSize);
  static void operator delete(void* p, Tag, size_t) noexcept;
  static void operator delete(void* p) noexcept;

 private:
  PluginInstance(const ClassInfo& cls, size_t dataSize);
  ~PluginInstance() override;

  const ClassInfo* class_;
  size_t dataSize_;
};

// Handles as plug-ins see them.
inline REALobjectOpaque* Handle(Object* o) { return reinterpret_cast<REALobjectOpaque*>(o); }
inline Object* FromHandle(REALobjectOpaque* h) { return reinterpret_cast<Object*>(h); }
inline REALstringOpaque* Handle(HostString* s) { return reinterpret_cast<REALstringOpaque*>(s); }
inline HostString* FromHandle(REALstringOpaque* h) { return reinterpret_cast<HostString*>(h); }

}  // namespace rt
