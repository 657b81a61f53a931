// The runtime's exception classes.  Every exception of the program derives from
// RuntimeException and carries the class name the runtime knows it by, a message and an
// error number.
#pragma once

#include <stdexcept>
#include <string>

namespace rt {

class RuntimeException : public std::runtime_error {
 public:
  explicit RuntimeException(std::string message = "", int errorNumber = 0)
      : std::runtime_error(message), message_(std::move(message)), errorNumber_(errorNumber) {}
  virtual std::string ClassName() const { return "RuntimeException"; }
  const std::string& Message() const { return message_; }
  int ErrorNumber() const { return errorNumber_; }

 private:
  std::string message_;
  int errorNumber_;
};

#define RT_EXCEPTION_CLASS(Name)                             \
  class Name : public RuntimeException {                     \
   public:                                                   \
    using RuntimeException::RuntimeException;                \
    std::string ClassName() const override { return #Name; } \
  };

RT_EXCEPTION_CLASS(NilObjectException)
RT_EXCEPTION_CLASS(OutOfBoundsException)
RT_EXCEPTION_CLASS(IOException)
RT_EXCEPTION_CLASS(OutOfMemoryException)
RT_EXCEPTION_CLASS(IllegalCastException)
RT_EXCEPTION_CLASS(UnsupportedOperationException)
RT_EXCEPTION_CLASS(KeyNotFoundException)
RT_EXCEPTION_CLASS(TypeMismatchException)

#undef RT_EXCEPTION_CLASS

}  // namespace rt
