// The objects that stand for values across the plug-in interface: a Variant boxed as an
// object, and an exception object that a plug-in creates by class name and raises.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Variant.h"

namespace rt {

class VariantObject : public Object {
 public:
  explicit VariantObject(Variant value) : value_(std::move(value)) {}
  std::string ClassName() const override { return "Variant"; }
  const Variant& Value() const { return value_; }

 private:
  Variant value_;
};

// The Variant a host object stands for: a boxed Variant is unboxed, any other object is an
// object Variant, Nil is Nil.
Variant VariantOf(Object* o);

class ExceptionObject : public Object {
 public:
  explicit ExceptionObject(std::string className) : className_(std::move(className)) {}
  std::string ClassName() const override { return className_; }
  const std::string& Message() const { return message_; }
  int32_t ErrorNumber() const { return errorNumber_; }
  void SetMessage(std::string m) { message_ = std::move(m); }
  void SetErrorNumber(int32_t n) { errorNumber_ = n; }
  // The C++ exception of the same class, message and number.
  std::exception_ptr ToException() const;

 private:
  std::string className_;
  std::string message_;
  int32_t errorNumber_ = 0;
};

// The names of the runtime's exception classes, RuntimeException among them: the classes that
// plug-ins create by name and raise.
std::vector<std::string> ExceptionClassNames();

}  // namespace rt
