// Whether the test runs in the AddressSanitizer build, whose allocator reserves the address
// space that the out-of-memory tests would hold down.
#pragma once

inline bool Sanitized() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#else
  return false;
#endif
}
