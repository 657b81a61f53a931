// Placeholders of the serial link's handlers, until they land.
#include "app/Main.h"

void Main::Btn_Donwload_Action(PushButton&) {}
void Main::Chk_Debug_Action(CheckBox&) {}
void Main::Chk_Customize_Action(CheckBox&) {}
void Main::Btn_OpenCom_Action(PushButton&) {}
void Main::Btn_CloseCom_Action(PushButton&) {}
void Main::Serial1_DataAvailable(Serial&) {}
String Main::ReceiveData() { return {}; }
void Main::SendData(const String&) {}
