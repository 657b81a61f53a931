// Placeholder of the preview button, until the preview lands.
#include "app/Main.h"

void Main::Btn_PreView_Action(PushButton&) {}
