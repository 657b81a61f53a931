/*
 * Copies each row's text field, popups and enable box into a MessageRow, reading each popup both
 * as its text and as its ListIndex. ReadMessageRows fills rows 0 to 7 in order, the row numbers
 * the frame sends.
 */
#include "MainRows.h"

#include "app/Main.h"

namespace sign {

MessageRow ReadMessageRow(Main& w, int i) {
  MessageRow r;
  r.text = w.Txt_Msg(i).Text();
  r.effect = w.ComboBox_DispEff(i).Text();
  r.timeText = w.ComboBox_DispTime(i).Text();
  r.timeIndex = w.ComboBox_DispTime(i).ListIndex();
  r.speedText = w.ComboBox_ScrollSpd(i).Text();
  r.speedIndex = w.ComboBox_ScrollSpd(i).ListIndex();
  r.font = w.ComboBox_FontSize(i).Text();
  r.fontIndex = w.ComboBox_FontSize(i).ListIndex();
  r.state = w.Chk_Msg(i).State();
  return r;
}

MessageRows ReadMessageRows(Main& w) {
  MessageRows rows;
  for (int i = 0; i < kRowCount; ++i) rows[size_t(i)] = ReadMessageRow(w, i);
  return rows;
}

}  // namespace sign
