/*
 * Builds a one-byte-per-character string from a USB string descriptor, keeping the low byte of
 * each two-byte unit.
 */
#include "StringDescriptor.h"

std::string StringDescriptorText(const uint8_t* data, size_t n) {
  std::string text;
  if (!data || n < 3) return text;
  constexpr size_t kMaxUnits = 63;  // 128 bytes: the two header bytes and 63 units
  // For n = 8, (8 - 1) / 2 gives 3 units, read from bytes 2, 4 and 6.
  const size_t units = (n - 1) / 2;
  for (size_t k = 0; k < units && k < kMaxUnits; ++k) {
    const uint8_t low = data[2 + 2 * k];
    if (low == 0) break;
    text.push_back(static_cast<char>(low));
  }
  return text;
}
