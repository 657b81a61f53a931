// The entry of a plug-in library: the negotiation of the host interface version and the
// registration of the library's one class record, in the current layout or, for interface 9,
// in the old one.
#pragma once

#include <cstdint>

#include "REALplugin.h"

// 13 from host version 2013.04 on, 12 from 2013.03, 11 from 2013.0, 10 from 2012.0, else 9.
int32_t NegotiateInterfaceVersion(double hostVersion);
// The instance data size rounded up to a multiple of 16.
REALword RoundInstanceSize(REALword size);
// 40-byte copies of the records for interface 9 (they live as long as the library), or null
// when there are none.
REALproperty9* FixProperties(const REALproperty* records, REALword count);
// What REALPluginMain does, for the library's class record.
void PluginMainWithClass(REALResolver resolver, REALclassDefinition* record);
// The event word that the host wrote for event record `event`, by the layout in use.
REALword EventWord(const REALevent& event);

// Defines the library's only export, REALPluginMain, registering classRecord.
#define REAL_PLUGIN_MAIN(classRecord)                                                     \
  extern "C" __attribute__((visibility("default"))) void REALPluginMain(REALResolver r) { \
    PluginMainWithClass(r, &(classRecord));                                               \
  }
