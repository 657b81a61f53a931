#include "MainRows.h"

#include "app/Main.h"

namespace sign {

MessageRow ReadMessageRow(Main& w, int i) {
  MessageRow r;
  r.enabled = w.Chk_Msg(i).State() == 1;
  if (!r.enabled) return r;
  r.effect = w.ComboBox_DispEff(i).Text();
  r.timeIndex = w.ComboBox_DispTime(i).ListIndex();
  r.speedIndex = w.ComboBox_ScrollSpd(i).ListIndex();
  r.font = w.ComboBox_FontSize(i).Text();
  r.fontIndex = w.ComboBox_FontSize(i).ListIndex();
  r.text = w.Txt_Msg(i).Text();
  return r;
}

MessageRows ReadMessageRows(Main& w) {
  MessageRows rows;
  for (int i = 0; i < kRowCount; ++i) rows[i] = ReadMessageRow(w, i);
  return rows;
}

}  // namespace sign
