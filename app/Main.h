// The main window: the eight message rows, the status lines, the buttons, the hidden pro-mode
// controls, the serial port and the detection timer.  Declared once here; each handler lives
// with its concern, so the members are grouped by the file that defines them, named on each
// group's first line.
#pragma once

#include <vector>

#include "gui/Canvas.h"
#include "gui/CheckBox.h"
#include "gui/GroupBox.h"
#include "gui/Label.h"
#include "gui/PopupMenu.h"
#include "gui/PushButton.h"
#include "gui/Separator.h"
#include "gui/Serial.h"
#include "gui/TextField.h"
#include "gui/Timer.h"
#include "gui/Window.h"

class Main : public Window {
 public:
  // Defined in app/Main.cpp: the window itself, its design values, its controls by name.

  Main();
  ~Main() override;

  // The single instance: the open main window, or a new one built and opened now.
  static Main& Instance();

  // True while the message set holds nothing unsaved.
  bool flag_saved = true;
  // The USB attach/detach notification object of the remote control's adapter.
  rt::Ref<rt::Object> UsbNotification;

  void Layout();
  void CreateControls();

  // Control accessors: the control the window holds under that name now.  A missing control
  // raises NilObjectException.
  GroupBox& GroupBox_Protocol();
  Label& Lbl_FileName();
  Separator& Separator1();
  Label& Lbl_MsgNbr();
  Label& Lbl_MsgTxt();
  Label& Lbl_DispEff();
  Label& Lbl_DispTime();
  Label& Lbl_ScrollSpd();
  Label& Lbl_FontSize();
  Label& Lbl_MsgEn();
  Separator& Separator2();
  Label& Lbl_MsgNbr_1();
  Label& Lbl_MsgNbr_2();
  Label& Lbl_MsgNbr_3();
  Label& Lbl_MsgNbr_4();
  Label& Lbl_MsgNbr_5();
  Label& Lbl_MsgNbr_6();
  Label& Lbl_MsgNbr_7();
  Label& Lbl_MsgNbr_8();
  TextField& Txt_Msg(int row);
  PopupMenu& ComboBox_DispEff(int row);
  PopupMenu& ComboBox_DispTime(int row);
  PopupMenu& ComboBox_ScrollSpd(int row);
  PopupMenu& ComboBox_FontSize(int row);
  CheckBox& Chk_Msg(int row);
  Separator& Separator3();
  Label& Lbl_ErrMsg();
  Label& Lbl_COM();
  PushButton& Btn_Donwload();
  Label& Lbl_TX();
  Label& Lbl_TX1();
  TextField& Txt_TX();
  CheckBox& Chk_Debug();
  CheckBox& Chk_Customize();
  TextField& Txt_RX();
  PushButton& Btn_PreView();
  GroupBox& GroupBox_COM();
  Label& Lbl_ComPort();
  TextField& TextField_Com();
  PushButton& Btn_OpenCom();
  PushButton& Btn_CloseCom();
  PushButton& Btn_Exit();
  Serial& Serial1();
  Timer& USBnotificationTimer();

  // The TextChange handlers of Txt_TX and Txt_RX, which do nothing.
  void Txt_TX_TextChange(TextField& sender);
  void Txt_RX_TextChange(TextField& sender);

  // Defined in app/MainLayout.cpp: every control's design values, creation and wiring.
  void _CreateControls0();
  void _CreateControls1();
  void _CreateControls2();

  // Defined in app/MainEvents.cpp: the window's own events, its menu handlers' registration,
  // About, the Exit button and the menu-item accessors.
  void AddMenuHandlers(Window& window);
  void Event_Open();
  bool _About_Action();
  void Btn_Exit_Action(PushButton& sender);
  rt::Ref<MenuItem> HelpMenu();
  rt::Ref<MenuItem> About();
  rt::Ref<MenuItem> EditMenu();
  rt::Ref<MenuItem> EditSelectAll();
  rt::Ref<MenuItem> FileMenu();
  rt::Ref<QuitMenuItem> FileQuit();
  rt::Ref<MenuItem> FileProMode();
  rt::Ref<MenuItem> FileSave();
  rt::Ref<MenuItem> FileOpen();

  // Defined in app/MainProMode.cpp: pro mode and its two check boxes.
  bool _FileProMode_Action();
  void Chk_Debug_Action(CheckBox& sender);
  void Chk_Customize_Action(CheckBox& sender);

  // Defined in sign/MainRowKeys.cpp: the keys, clicks and edits of the row text fields, and the
  // row text limit.
  bool Txt_Msg_KeyDown(TextField& sender, const String& key);
  bool Txt_Msg_MouseDown(TextField& sender, int x, int y);
  void Txt_Msg_KeyUp(TextField& sender, const String& key);
  void Txt_Msg_TextChange(TextField& sender);
  int TextFieldLenSelector(TextField& field, const String& effect, const String& font,
                           const String& key);

  // Defined in sign/MainRowPopups.cpp: the row popups and enable boxes.
  void ComboBox_DispEff_Change(PopupMenu& sender);
  void ComboBox_DispTime_Change(PopupMenu& sender);
  void ComboBox_ScrollSpd_Change(PopupMenu& sender);
  void ComboBox_FontSize_Change(PopupMenu& sender);
  void Chk_Msg_Action(CheckBox& sender);

  // Defined in sign/MainFrame.cpp: the download frame of the rows as they stand.
  String build_protocol();
  String chksum_cal(const String& frame);

  // Defined in link/MainDownload.cpp: the download button, the end of a frame that went out
  // while the window went on, and the remote control's answer.
  void Btn_Donwload_Action(PushButton& sender);
  void Serial1_SendComplete(Serial& sender, bool allSent);
  void Serial1_DataAvailable(Serial& sender);

  // Defined in link/MainSerialLink.cpp: OPEN COM, CLOSE COM and the port's write and read.
  void Btn_OpenCom_Action(PushButton& sender);
  void Btn_CloseCom_Action(PushButton& sender);
  void SendData(const String& frame);
  String ReceiveData();

  // Defined in link/MainDetection.cpp: the detection of the remote control's adapter.
  void USBnotificationTimer_Action(Timer& sender);
  String FTDISearch();

  // Defined in files/MainFileOpen.cpp: File > Open and the reading of a message file's lines.
  bool _FileOpen_Action();
  std::vector<String> ParseText(const String& line);
  void GiveValue(const std::vector<String>& fields, int row);

  // Defined in files/MainFileSave.cpp: File > Save.
  bool _FileSave_Action();

  // Defined in files/MainSaveBeforeExit.cpp: the save offered when the window closes.
  bool Event_CancelClose(bool appQuitting);

  // Defined in preview/MainPreviewButton.cpp: the way to the preview window.
  void Btn_PreView_Action(PushButton& sender);

 private:
  // Defined here: the lookups behind the control accessors.
  template <class C>
  C& Single(const char* name) {
    return NotNil<C>(_ControlByName(name));
  }
  template <class C>
  C& Element(const char* name, int row) {
    return NotNil<C>(_ControlByNameIndex(name, row));
  }

  // Defined in app/MainEvents.cpp: the lookup behind the menu-item accessors.
  rt::Ref<MenuItem> MenuEntry(const char* name);
};
