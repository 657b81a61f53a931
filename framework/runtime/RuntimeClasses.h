// The runtime's own classes that plug-ins create by name ("Dictionary", "Date", "MemoryBlock"
// and the exception classes), with the methods and properties that plug-in code reaches.
#pragma once

namespace rt {

// Adds them to the class registry; a second call adds nothing.
void RegisterRuntimeClasses();

}  // namespace rt
