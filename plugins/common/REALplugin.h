// The plug-in interface as a plug-in sees it: the interface that host and plug-ins share, and
// what the support code adds for writing records.
#pragma once

#include "PluginInterface.h"

// A function of any signature as a record holds it.
template <class F>
REALproc REALfunction(F* f) {
  return reinterpret_cast<REALproc>(f);
}
