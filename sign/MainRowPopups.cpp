// The row popups and enable box of the main window: any change marks the message set edited;
// the effect picks which of time and speed can be used; effect and font set the text limit.
#include "MainRowPopups.h"

#include "FileNameLine.h"
#include "TimingPopups.h"
#include "app/Main.h"

namespace {

void MarkEdited(Main& w) {
  w.flag_saved = false;
  sign::TakeDownFileName(w.Lbl_FileName());
}

void SetRowLimit(Main& w, int i) {
  TextField& field = w.Txt_Msg(i);
  field.SetLimitText(w.TextFieldLenSelector(field, w.ComboBox_DispEff(i).Text(),
                                            w.ComboBox_FontSize(i).Text(), ""));
}

}  // namespace

void sign::EnableTimingPopups(Main& w, int i) {
  if (const auto popups = TimingPopupsFor(w.ComboBox_DispEff(i).Text())) {
    w.ComboBox_DispTime(i).SetEnabled(popups->time);
    w.ComboBox_ScrollSpd(i).SetEnabled(popups->speed);
  }
}

void Main::ComboBox_DispEff_Change(PopupMenu& sender) {
  const int i = sender.Index();
  MarkEdited(*this);
  sign::EnableTimingPopups(*this, i);
  SetRowLimit(*this, i);
}

void Main::ComboBox_DispTime_Change(PopupMenu&) { MarkEdited(*this); }

void Main::ComboBox_ScrollSpd_Change(PopupMenu&) { MarkEdited(*this); }

void Main::ComboBox_FontSize_Change(PopupMenu& sender) {
  MarkEdited(*this);
  SetRowLimit(*this, sender.Index());
}

void Main::Chk_Msg_Action(CheckBox&) { MarkEdited(*this); }
