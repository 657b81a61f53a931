/*
 * Converts host objects that cross the plug-in interface: a boxed Variant or any object into a
 * Variant, and a raised exception object into the C++ exception named by its class, looked up in a
 * table built once on first use.
 */
#include "runtime/PluginValues.h"

#include <functional>
#include <map>

#include "runtime/Exceptions.h"

namespace rt {
namespace {

using Maker = std::function<std::exception_ptr(const std::string&, int)>;

template <class E>
Maker MakerOf() {
  return [](const std::string& m, int n) { return std::make_exception_ptr(E(m, n)); };
}

const std::map<std::string, Maker>& Makers() {
  static const std::map<std::string, Maker> makers = {
      {"RuntimeException", MakerOf<RuntimeException>()},
#define RT_MAKER(Name) {#Name, MakerOf<Name>()},
      RT_EXCEPTION_CLASSES(RT_MAKER)
#undef RT_MAKER
  };
  return makers;
}

}  // namespace

Variant VariantOf(Object* o) {
  if (!o) return Variant();
  if (auto* v = dynamic_cast<VariantObject*>(o)) return v->Value();
  return Variant(Ref<Object>::Borrow(o));
}

std::exception_ptr ExceptionObject::ToException() const {
  auto it = Makers().find(className_);
  // A class name the table lacks still raises, as RuntimeException with the same message and
  // number.
  if (it == Makers().end())
    return std::make_exception_ptr(RuntimeException(message_, errorNumber_));
  return it->second(message_, errorNumber_);
}

std::vector<std::string> ExceptionClassNames() {
  std::vector<std::string> names;
  // The map is ordered by key, so the names come out sorted.
  for (const auto& [name, maker] : Makers()) names.push_back(name);
  return names;
}

}  // namespace rt
