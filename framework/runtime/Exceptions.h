// The runtime's exception classes.  Every exception of the program derives from
// RuntimeException and carries the class name the runtime knows it by, a message and an
// error number.
#pragma once

#include <cstring>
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

// The runtime's exception classes below RuntimeException: the one list from which the classes
// are declared here and made by name for plug-ins that create and raise them.
#define RT_EXCEPTION_CLASSES(X)    \
  X(NilObjectException)            \
  X(OutOfBoundsException)          \
  X(IOException)                   \
  X(OutOfMemoryException)          \
  X(IllegalCastException)          \
  X(UnsupportedOperationException) \
  X(KeyNotFoundException)          \
  X(TypeMismatchException)

#define RT_EXCEPTION_CLASS(Name)                             \
  class Name : public RuntimeException {                     \
   public:                                                   \
    using RuntimeException::RuntimeException;                \
    std::string ClassName() const override { return #Name; } \
  };
RT_EXCEPTION_CLASSES(RT_EXCEPTION_CLASS)
#undef RT_EXCEPTION_CLASS

// Raises the system's error `err` met on the file `path` as an IOException whose message reads
// "WHAT PATH: REASON" and whose error number is `err`.
[[noreturn]] inline void RaiseIOError(const char* what, const std::string& path, int err) {
  throw IOException(std::string(what) + " " + path + ": " + std::strerror(err), err);
}

}  // namespace rt
