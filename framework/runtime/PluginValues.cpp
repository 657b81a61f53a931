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
      {"NilObjectException", MakerOf<NilObjectException>()},
      {"OutOfBoundsException", MakerOf<OutOfBoundsException>()},
      {"IOException", MakerOf<IOException>()},
      {"OutOfMemoryException", MakerOf<OutOfMemoryException>()},
      {"IllegalCastException", MakerOf<IllegalCastException>()},
      {"UnsupportedOperationException", MakerOf<UnsupportedOperationException>()},
      {"KeyNotFoundException", MakerOf<KeyNotFoundException>()},
      {"TypeMismatchException", MakerOf<TypeMismatchException>()},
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
  if (it == Makers().end())
    return std::make_exception_ptr(RuntimeException(message_, errorNumber_));
  return it->second(message_, errorNumber_);
}

bool IsExceptionClassName(const std::string& name) { return Makers().count(name) != 0; }

}  // namespace rt
