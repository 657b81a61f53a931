// Host exceptions raised by plug-in code, and the guard that turns every C++ exception thrown
// inside the plug-in into a host exception so that none crosses into the host.
#pragma once

#include <cstdint>

// Raises the host exception of that class with the message and ErrorNumber 0; a class the host
// does not know is raised as "RuntimeException".  Returns normally: the host delivers the
// exception once the plug-in has returned.
void RaiseException(const char* className, const char* message);
// "OutOfBoundsException" for an index past the end of an array of count elements.
void RaiseOutOfBoundsException(int64_t index, int64_t count);
// Inside a catch block: raises the host exception that stands for the exception being handled.
void RaiseCaughtException();

// Runs f; when it throws, raises the matching host exception and returns fallback.
template <class R, class F>
R WithExceptionGuard(R fallback, F&& f) {
  try {
    return f();
  } catch (...) {
    RaiseCaughtException();
    return fallback;
  }
}
