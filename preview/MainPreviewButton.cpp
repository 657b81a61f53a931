// The main window's Preview button: the one way to the preview window.
#include "app/Main.h"
#include "preview/Preview.h"

void Main::Btn_PreView_Action(PushButton&) { Preview::Instance().Show(); }
