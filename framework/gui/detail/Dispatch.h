// Running the program's handlers from the toolkit's callbacks.  Every call from Qt into the
// program goes through Dispatch, so no exception crosses Qt's event loop.
#pragma once

#include <functional>

#include "runtime/Runtime.h"

namespace fw {

template <class F>
bool Dispatch(F&& fn) {
  return rt::_CallFunctionWithExceptionHandling(std::function<void()>(std::forward<F>(fn)));
}

}  // namespace fw
