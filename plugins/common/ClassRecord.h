// The records a plug-in registers, made from its class's list: a method record takes the
// declaration from the list and only a function of the list's type; a property record only a
// field of its type's C type.  The class record holds the usual words of this system's classes
// (version 13, class flags 4) and zeros where a class has no list.
#pragma once

#include <span>
#include <type_traits>

#include "REALplugin.h"
#include "USBPluginClasses.h"

constexpr REALword kMethodFlags = 4;
constexpr REALword kPropertyFlags = 6;

template <class Row>
REALmethodDefinition MethodRecord(typename Row::Function f, REALword flags = kMethodFlags) {
  return {REALfunction(f), nullptr, Row::kDeclaration, flags, {}};
}

template <class Row>
REALevent EventRecord() {
  return {Row::kDeclaration, 0, {}};
}

// A field the host reads and writes itself, at its offset in the instance data.
template <REALPropertyType T, class Field>
REALproperty PropertyRecord(const char* name, size_t offset) {
  static_assert(std::is_same_v<Field, typename REALPropertyField<T>::Type>,
                "the field's C type is not the one of its property type");
  return {nullptr,
          name,
          REALPropertyField<T>::kTypeName,
          kPropertyFlags,
          kREALDirectAccess,
          kREALDirectAccess,
          REALword(offset),
          {}};
}
// The property records of a class's list over its instance data struct Data.
#define PLUGIN_PROPERTY_RECORD(Data, name, type, key) \
  PropertyRecord<REALPropertyType::k##type, decltype(Data::name)>(#name, offsetof(Data, name)),

// The record of a class: its name, instance data size, constructor and destructor (null for
// none), then its lists (empty for none).
inline REALclassDefinition ClassRecord(
    const char* name, REALword dataSize, void (*constructor)(REALobjectStruct),
    void (*destructor)(REALobjectStruct), std::span<REALproperty> properties,
    std::span<REALmethodDefinition> methods, std::span<REALevent> events,
    std::span<REALconstant> constants, std::span<REALmethodDefinition> sharedMethods) {
  auto list = [](auto span) { return span.empty() ? nullptr : span.data(); };
  REALclassDefinition c{};
  c.version = 13;  // the entry point writes the negotiated version over it
  c.name = name;
  c.dataSize = dataSize;
  c.constructor = constructor;
  c.destructor = destructor;
  c.properties = list(properties);
  c.propertyCount = properties.size();
  c.methods = list(methods);
  c.methodCount = methods.size();
  c.events = list(events);
  c.eventCount = events.size();
  c.constants = list(constants);
  c.constantCount = constants.size();
  c.flags = 4;
  c.sharedMethods = list(sharedMethods);
  c.sharedMethodCount = sharedMethods.size();
  return c;
}
