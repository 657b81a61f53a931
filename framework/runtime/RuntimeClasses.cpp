#include "runtime/RuntimeClasses.h"

#include <string>
#include <string_view>

#include "runtime/Date.h"
#include "runtime/Dictionary.h"
#include "runtime/MemoryBlock.h"
#include "runtime/PluginClasses.h"
#include "runtime/PluginValues.h"

namespace rt {
namespace {

// Handed Nil, or an object of another class, in place of their own object, these methods do
// nothing and give Nil, as the callbacks do: a step of a plug-in that cannot be made is skipped,
// and a raise here would end the program from inside a USB event.

void DictionarySetValue(REALobjectOpaque* d, REALobjectOpaque* key, REALobjectOpaque* value) {
  auto* dict = dynamic_cast<Dictionary*>(FromHandle(d));
  if (!dict) return;
  detail::Guarded(
      [&] { dict->SetValue(VariantOf(FromHandle(key)), VariantOf(FromHandle(value))); });
}

REALobjectOpaque* DictionaryGetValue(REALobjectOpaque* d, REALobjectOpaque* key) {
  auto* dict = dynamic_cast<Dictionary*>(FromHandle(d));
  if (!dict) return nullptr;
  return detail::Guarded<REALobjectOpaque*>(nullptr, [&]() -> REALobjectOpaque* {
    Variant v = dict->Lookup(VariantOf(FromHandle(key)), Variant());
    if (v.IsNil()) return nullptr;
    return Handle(New<VariantObject>(v).Detach());
  });
}

void DateSet(REALobjectOpaque* d, int32_t year, int32_t month, int32_t day, int32_t hour,
             int32_t minute, int32_t second) {
  auto* date = dynamic_cast<Date*>(FromHandle(d));
  if (!date) return;
  date->SetYear(year);
  date->SetMonth(month);
  date->SetDay(day);
  date->SetHour(hour);
  date->SetMinute(minute);
  date->SetSecond(second);
}

bool DateSetInteger(Object* o, std::string_view name, int32_t v) {
  auto* d = dynamic_cast<Date*>(o);
  if (!d) return false;
  if (StrEqual(name, "Year"))
    d->SetYear(v);
  else if (StrEqual(name, "Month"))
    d->SetMonth(v);
  else if (StrEqual(name, "Day"))
    d->SetDay(v);
  else if (StrEqual(name, "Hour"))
    d->SetHour(v);
  else if (StrEqual(name, "Minute"))
    d->SetMinute(v);
  else if (StrEqual(name, "Second"))
    d->SetSecond(v);
  else
    return false;
  return true;
}

bool ExceptionSetString(Object* o, std::string_view prop, HostString* v) {
  auto* ex = dynamic_cast<ExceptionObject*>(o);
  if (!ex || !StrEqual(prop, "Message")) return false;
  ex->SetMessage(HostStringText(v));
  return true;
}

bool ExceptionSetInteger(Object* o, std::string_view prop, int32_t v) {
  auto* ex = dynamic_cast<ExceptionObject*>(o);
  if (!ex || !StrEqual(prop, "ErrorNumber")) return false;
  ex->SetErrorNumber(v);
  return true;
}

// A method of a runtime class under its declaration; a function whose type is not the one the
// plug-ins call it by does not compile.
template <REALHostMethod M>
ClassInfo::Method Method(typename REALHostMethodRow<M>::Function f) {
  return {REALHostMethodRow<M>::kDeclaration, reinterpret_cast<PluginFunction>(f)};
}

ClassInfo RuntimeClass(std::string name, std::function<Ref<Object>()> factory) {
  ClassInfo c;
  c.kind = ClassInfo::Kind::Runtime;
  c.name = std::move(name);
  c.factory = std::move(factory);
  return c;
}

}  // namespace

void RegisterRuntimeClasses() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  auto& registry = ClassRegistry::Get();

  ClassInfo dict = RuntimeClass("Dictionary", [] { return Ref<Object>(New<Dictionary>()); });
  dict.methods = {Method<REALHostMethod::DictionarySetValue>(&DictionarySetValue),
                  Method<REALHostMethod::DictionaryGetValue>(&DictionaryGetValue)};
  registry.Add(std::move(dict));

  ClassInfo date = RuntimeClass("Date", [] { return Ref<Object>(New<Date>()); });
  date.methods = {Method<REALHostMethod::DateSet>(&DateSet)};
  date.setInteger = DateSetInteger;
  registry.Add(std::move(date));

  registry.Add(
      RuntimeClass("MemoryBlock", [] { return Ref<Object>(New<MemoryBlock>(size_t{0})); }));

  for (const std::string& name : ExceptionClassNames()) {
    ClassInfo e = RuntimeClass(name, [name] { return Ref<Object>(New<ExceptionObject>(name)); });
    e.setString = ExceptionSetString;
    e.setInteger = ExceptionSetInteger;
    registry.Add(std::move(e));
  }
}

}  // namespace rt
