// Placeholders of the message files' handlers, until they land.
#include "app/Main.h"

bool Main::Event_CancelClose(bool) { return false; }
bool Main::_FileOpen_Action() { return true; }
bool Main::_FileSave_Action() { return false; }
void Main::GiveValue(const std::vector<String>&, int) {}
std::vector<String> Main::ParseText(const String&) { return {}; }
