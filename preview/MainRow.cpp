#include "preview/MainRow.h"

#include "app/Main.h"

namespace preview {

String MainRow::Text() { return Main::Instance().Txt_Msg(row_).Text(); }
int MainRow::EnableState() { return Main::Instance().Chk_Msg(row_).State(); }
String MainRow::Effect() { return Main::Instance().ComboBox_DispEff(row_).Text(); }
String MainRow::ScrollSpeed() { return Main::Instance().ComboBox_ScrollSpd(row_).Text(); }
String MainRow::DisplayTime() { return Main::Instance().ComboBox_DispTime(row_).Text(); }
String MainRow::FontSize() { return Main::Instance().ComboBox_FontSize(row_).Text(); }

}  // namespace preview
