// Placeholders of the row rules' handlers, until they land.
#include "app/Main.h"

// Gives the main window's message-row handlers empty bodies: key-down and mouse-down return false,
// key-up and every popup or check-box change do nothing, and the frame, checksum and length
// helpers give empty text or zero.
bool Main::Txt_Msg_KeyDown(TextField&, const String&) { return false; }
bool Main::Txt_Msg_MouseDown(TextField&, int, int) { return false; }
void Main::Txt_Msg_KeyUp(TextField&, const String&) {}
void Main::ComboBox_DispEff_Change(PopupMenu&) {}
void Main::ComboBox_DispTime_Change(PopupMenu&) {}
void Main::ComboBox_ScrollSpd_Change(PopupMenu&) {}
void Main::ComboBox_FontSize_Change(PopupMenu&) {}
void Main::Chk_Msg_Action(CheckBox&) {}
String Main::build_protocol() { return {}; }
String Main::chksum_cal(const String&) { return {}; }
int Main::TextFieldLenSelector(TextField&, const String&, const String&, const String&) { return 0; }
