// Placeholder until the USB plug-ins land: no plug-in is bound.
#include "app/Startup.h"

void InitPluginEntrypoints() {}
