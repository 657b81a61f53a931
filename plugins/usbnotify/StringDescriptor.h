// The text of a USB string descriptor as the notification class reads it: the low byte of each
// UTF-16 unit after the two header bytes, up to the first zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// n is the number of bytes the device sent (at most 128): floor((n - 1) / 2) units, an odd n
// counting its last, incomplete unit; fewer than 3 bytes give the empty text.
std::string StringDescriptorText(const uint8_t* data, size_t n);
