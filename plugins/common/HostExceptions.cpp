/*
 * Raises host exceptions from plug-in code. RaiseException builds the exception through host
 * callbacks. The other two functions choose its class and message, either from an index and a
 * count or from the C++ exception in flight.
 */
#include "HostExceptions.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <typeinfo>

#include "HostCallbacks.h"
#include "HostStrings.h"

void RaiseException(const char* className, const char* message) {
  HostString text;
  // A null or empty message leaves Message Nil, since the builder gives Nil below one byte.
  if (message)
    text = REALBuildUnicodeString(message, int64_t(std::strlen(message)), kREALEncodingASCII);
  HostObject e = REALnewInstance(className);
  // Falls back to RuntimeException; if that fails too, nothing is raised.
  if (!e) e = REALnewInstance("RuntimeException");
  if (!e) return;
  REALSetPropValueString(e.get(), "Message", text.get());
  REALSetPropValueInteger(e.get(), "ErrorNumber", 0);
  REALRaiseException(e.get());
}

void RaiseOutOfBoundsException(int64_t index, int64_t count) {
  constexpr size_t kSize = 205;
  std::unique_ptr<char[]> message(new (std::nothrow) char[kSize]());
  if (!message) {
    RaiseException("OutOfBoundsException", "Out of Bounds");
    return;
  }
  // For index 5 and count 3, the text ends "Range is 0 to 2, but value is 5."
  std::snprintf(message.get(), kSize,
                "Parameter %s %s%s is too big. Range is %" PRId64 " to %" PRId64
                ", but value is %" PRId64 ".",
                "index", "", "", int64_t{0}, count - 1, index);
  RaiseException("OutOfBoundsException", message.get());
}

void RaiseCaughtException() {
  try {
    // This must run inside a catch block. The handlers go from derived to base: range_error,
    // overflow_error and underflow_error are caught before runtime_error, and out_of_range before
    // logic_error.
    throw;
  } catch (const std::bad_alloc&) {
    RaiseException("OutOfMemoryException", "Failed to allocate memory.");
  } catch (const std::range_error& e) {
    RaiseException("OutOfBoundsException", e.what());
  } catch (const std::out_of_range& e) {
    RaiseException("OutOfBoundsException", e.what());
  } catch (const std::overflow_error& e) {
    RaiseException("OutOfBoundsException", e.what());
  } catch (const std::underflow_error& e) {
    RaiseException("OutOfBoundsException", e.what());
  } catch (const std::logic_error& e) {
    RaiseException("RuntimeException", e.what());
  } catch (const std::runtime_error& e) {
    RaiseException("RuntimeException", e.what());
  } catch (const std::bad_cast& e) {
    RaiseException("IllegalCastException", e.what());
  } catch (const std::exception& e) {
    RaiseException("RuntimeException", e.what());
  } catch (...) {
    RaiseException("RuntimeException", "Sorry, but there was an unnamed C++ Exception.");
  }
}
