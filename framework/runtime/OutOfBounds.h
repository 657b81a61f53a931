// The exception of an index outside a run of items, whose message names the run's bounds; the
// object arrays and the memory blocks raise it alike.
#pragma once

#include <string>

#include "runtime/Exceptions.h"

namespace rt {

// Throws OutOfBoundsException for an index outside 0 to count - 1.
[[noreturn]] inline void ThrowOutOfBounds(long index, long count) {
  throw OutOfBoundsException("Index " + std::to_string(index) + " is outside 0 to " +
                             std::to_string(count - 1) + ".");
}

}  // namespace rt
