// Service matching: whether a registry entry answers a matching dictionary.
#pragma once

#include "Registry.h"

namespace tdeio {

// {"IOProviderClass": class} matches entries of that class or a subclass of it; every other
// key must be a property of the entry with an equal value.  Only USB devices are services that
// notifications and matching report.
bool Matches(const Entry& entry, CFDictionaryRef matching);

}  // namespace tdeio
