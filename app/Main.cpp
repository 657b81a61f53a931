/*
 * Defines the main window's construction, its fixed design values and the name-based lookups of
 * its controls. The constructor hooks five window events to member handlers, among them the close
 * veto and the open step. CreateControls runs the three creation steps in order. Every accessor
 * searches the window's controls on each call, by name alone or, for the row arrays, by name and
 * row.
 */
#include "app/Main.h"

#include "app/MainMenuBar.h"

// Registered under "Main.Main", the name Instance() looks for.
Main::Main() : Window("Main.Main") {
  events.Layout = [this] { Layout(); };
  events.CreateControls = [this] { CreateControls(); };
  events.AddMenuHandlers = [this](Window& w) { AddMenuHandlers(w); };
  // CancelClose passes whether the application is quitting and returns Event_CancelClose's answer.
  events.CancelClose = [this](bool appQuitting) { return Event_CancelClose(appQuitting); };
  events.Open = [this] { Event_Open(); };
}

// Drops the window's reference to the USB notification object that Event_Open created.
Main::~Main() { UsbNotification = nullptr; }

// Reuses the open main window when the lookup yields a Main, and otherwise builds one through
// Window::Construct.
Main& Main::Instance() {
  if (auto* w = dynamic_cast<Main*>(Window::_GetImplicitWindow("Main.Main"))) return *w;
  return Window::Construct(std::make_unique<Main>());
}

void Main::Layout() {
  // The menu bar comes from MainMenuBar::Instance(), so it is the one shared bar, built on first
  // use.
  SetMenuBar(MainMenuBar::Instance());
  SetWidth(920);
  SetHeight(455);
  // The minimum equals the starting 920 by 455, so the window can grow up to 32000 each way but
  // never shrinks below its design size.
  SetMinWidth(920);
  SetMinHeight(455);
  SetMaxWidth(32000);
  SetMaxHeight(32000);
  SetFrame(0);
  SetTitle("Tarrowick Display Editor");
  SetCloseButton(true);
  SetResizeable(true);
  SetMaximizeButton(true);
  SetMinimizeButton(true);
  SetFullScreenButton(true);
  SetComposite(false);
  SetMacProcID(0);
  SetPlacement(2);
  SetVisible(true);
  SetLiveResize(true);
  SetFullScreen(false);
  SetMenuBarVisible(true);
  SetHasBackColor(false);
  SetBackColor(0xFFFFFF);
}

void Main::CreateControls() {
  // Running the steps in this order keeps the creation order unbroken, so each row array is
  // created starting from row 0.
  _CreateControls0();
  _CreateControls1();
  _CreateControls2();
}

// Both handlers are empty: the TX and RX fields' TextChange hooks call them and nothing follows.
void Main::Txt_TX_TextChange(TextField&) {}
void Main::Txt_RX_TextChange(TextField&) {}

// Single-control accessors search by name on each call and fail in NotNil when the name has no
// control.
GroupBox& Main::GroupBox_Protocol() { return Single<GroupBox>("GroupBox_Protocol"); }
Label& Main::Lbl_FileName() { return Single<Label>("Lbl_FileName"); }
Separator& Main::Separator1() { return Single<Separator>("Separator1"); }
Label& Main::Lbl_MsgNbr() { return Single<Label>("Lbl_MsgNbr"); }
Label& Main::Lbl_MsgTxt() { return Single<Label>("Lbl_MsgTxt"); }
Label& Main::Lbl_DispEff() { return Single<Label>("Lbl_DispEff"); }
Label& Main::Lbl_DispTime() { return Single<Label>("Lbl_DispTime"); }
Label& Main::Lbl_ScrollSpd() { return Single<Label>("Lbl_ScrollSpd"); }
Label& Main::Lbl_FontSize() { return Single<Label>("Lbl_FontSize"); }
Label& Main::Lbl_MsgEn() { return Single<Label>("Lbl_MsgEn"); }
Separator& Main::Separator2() { return Single<Separator>("Separator2"); }
Label& Main::Lbl_MsgNbr_1() { return Single<Label>("Lbl_MsgNbr_1"); }
Label& Main::Lbl_MsgNbr_2() { return Single<Label>("Lbl_MsgNbr_2"); }
Label& Main::Lbl_MsgNbr_3() { return Single<Label>("Lbl_MsgNbr_3"); }
Label& Main::Lbl_MsgNbr_4() { return Single<Label>("Lbl_MsgNbr_4"); }
Label& Main::Lbl_MsgNbr_5() { return Single<Label>("Lbl_MsgNbr_5"); }
Label& Main::Lbl_MsgNbr_6() { return Single<Label>("Lbl_MsgNbr_6"); }
Label& Main::Lbl_MsgNbr_7() { return Single<Label>("Lbl_MsgNbr_7"); }
Label& Main::Lbl_MsgNbr_8() { return Single<Label>("Lbl_MsgNbr_8"); }
// Row accessors take the zero-based row (0 to 7 as created) and search by name and that index; a
// row with no element fails in NotNil.
TextField& Main::Txt_Msg(int row) { return Element<TextField>("Txt_Msg", row); }
PopupMenu& Main::ComboBox_DispEff(int row) { return Element<PopupMenu>("ComboBox_DispEff", row); }
PopupMenu& Main::ComboBox_DispTime(int row) { return Element<PopupMenu>("ComboBox_DispTime", row); }
PopupMenu& Main::ComboBox_ScrollSpd(int row) {
  return Element<PopupMenu>("ComboBox_ScrollSpd", row);
}
PopupMenu& Main::ComboBox_FontSize(int row) { return Element<PopupMenu>("ComboBox_FontSize", row); }
CheckBox& Main::Chk_Msg(int row) { return Element<CheckBox>("Chk_Msg", row); }
Separator& Main::Separator3() { return Single<Separator>("Separator3"); }
Label& Main::Lbl_ErrMsg() { return Single<Label>("Lbl_ErrMsg"); }
Label& Main::Lbl_COM() { return Single<Label>("Lbl_COM"); }
PushButton& Main::Btn_Donwload() { return Single<PushButton>("Btn_Donwload"); }
Label& Main::Lbl_TX() { return Single<Label>("Lbl_TX"); }
Label& Main::Lbl_TX1() { return Single<Label>("Lbl_TX1"); }
TextField& Main::Txt_TX() { return Single<TextField>("Txt_TX"); }
CheckBox& Main::Chk_Debug() { return Single<CheckBox>("Chk_Debug"); }
CheckBox& Main::Chk_Customize() { return Single<CheckBox>("Chk_Customize"); }
TextField& Main::Txt_RX() { return Single<TextField>("Txt_RX"); }
PushButton& Main::Btn_PreView() { return Single<PushButton>("Btn_PreView"); }
GroupBox& Main::GroupBox_COM() { return Single<GroupBox>("GroupBox_COM"); }
Label& Main::Lbl_ComPort() { return Single<Label>("Lbl_ComPort"); }
TextField& Main::TextField_Com() { return Single<TextField>("TextField_Com"); }
PushButton& Main::Btn_OpenCom() { return Single<PushButton>("Btn_OpenCom"); }
PushButton& Main::Btn_CloseCom() { return Single<PushButton>("Btn_CloseCom"); }
PushButton& Main::Btn_Exit() { return Single<PushButton>("Btn_Exit"); }
// The serial port and the timer are found by name like the visible controls; both are created last
// in _CreateControls2.
Serial& Main::Serial1() { return Single<Serial>("Serial1"); }
Timer& Main::USBnotificationTimer() { return Single<Timer>("USBnotificationTimer"); }
