// Placeholders of the adapter detection, until the USB plug-ins land.
#include "app/Main.h"

void Main::USBnotificationTimer_Action(Timer&) {}
String Main::FTDISearch() { return {}; }
