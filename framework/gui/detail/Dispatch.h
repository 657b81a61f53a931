// Running the program's handlers from the toolkit's callbacks.  Every call from Qt into the
// program goes through Dispatch, so no exception crosses Qt's event loop.
#pragma once

#include <utility>

#include "runtime/Runtime.h"

namespace fw {

// Returns false when the handler failed: its exception is then the runtime's, as one that no
// handler caught.
template <class F>
bool Dispatch(F&& fn) noexcept {
  return rt::_CallFunctionWithExceptionHandling(std::forward<F>(fn));
}

}  // namespace fw
