// Host strings built by plug-in code: from bytes with an encoding, and from CF strings.
#pragma once

#include <CoreFoundation/CFString.h>

#include <cstdint>

#include "HostCallbacks.h"

enum : uint32_t {
  kREALEncodingMacRoman = 0,
  kREALEncodingASCII = 0x0600,
  kREALEncodingUTF8 = 0x08000100,
};

// A new host string of length bytes (1 to 2^31 - 1) in the encoding, or Nil.  With encoding 0
// (Mac Roman) a text whose bytes are all below &h80 is marked ASCII.
HostString REALBuildUnicodeString(const char* bytes, int64_t length, uint32_t encoding);
// A new UTF-8 host string of the CF string, or Nil (also for an empty string).
HostString CFString2RBString(CFStringRef string);
