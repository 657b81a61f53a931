// The main window's controls: their design values, creation order and event wiring.
#include "app/Main.h"

namespace {

// Holds the design values of one control: its bounds, its lock letters, its tab index and the name
// of the control it starts inside, given as kProtocol or kCom below.
struct Place {
  int left, top, width, height;
  const char* locks;  // letters of the lock flags that are set: L, T, R, B
  int tabIndex;
  const char* parent = "";
};

// Sets the parent name before the bounds. Each lock flag is true when its letter appears anywhere
// in locks, so "TR" sets top and right and clears left and bottom.
void Apply(RectControl& c, const Place& p) {
  const String locks = p.locks;
  c.SetInitialParent(p.parent);
  c.SetBounds(p.left, p.top, p.width, p.height);
  c.SetLocks(locks.find('L') != String::npos, locks.find('T') != String::npos,
             locks.find('R') != String::npos, locks.find('B') != String::npos);
  c.SetTabIndex(p.tabIndex);
}

constexpr const char* kProtocol = "GroupBox_Protocol";
constexpr const char* kCom = "GroupBox_COM";
// Row i of every array sits at top 70 + 35 * i, so row 0 is at 70, just under Separator2 at 66,
// and row 7 is at 315.
constexpr int kRowTop = 70;
constexpr int kRowStep = 35;

int RowTop(int row) { return kRowTop + kRowStep * row; }

}  // namespace

// Creates a control, registers it under its name and finds it again by name.
template <class C>
static C& Add(Main& w, const char* name) {
  w._AddControl(std::make_unique<C>(), name);
  return NotNil<C>(w._ControlByName(name));
}

// Creates row element `row` of a control array and finds it again by name and row.
template <class C>
static C& AddElement(Main& w, const char* name, int row) {
  // The element is constructed with its row as argument, then found by name and row, so all
  // members of an array share one name and differ only in row.
  w._AddControl(std::make_unique<C>(row), name);
  return NotNil<C>(w._ControlByNameIndex(name, row));
}

// Adds, places and labels a control in one call, and returns the label so callers can set more, as
// SetBold below.
static Label& AddLabel(Main& w, const char* name, const Place& p, const char* text) {
  Label& l = Add<Label>(w, name);
  Apply(l, p);
  l.SetText(text);
  return l;
}

// Gives every display-effect row one setup, shared by both creation steps so that rows 0 to 2 and
// 3 to 7 match. List index 1 is "Scroll", the second entry added, so each row starts on Scroll.
static void AddEffectRow(Main& w, int i) {
  PopupMenu& c = AddElement<PopupMenu>(w, "ComboBox_DispEff", i);
  Apply(c, {350, RowTop(i), 90, 20, "TR", 26 + i, kProtocol});
  c.AddRow("Hold");
  c.AddRow("Scroll");
  c.SetListIndex(1);
  c.Change = [&w](PopupMenu& s) { w.ComboBox_DispEff_Change(s); };
}

// The window creates its controls in three steps of thirty, counted in creation order (the
// last step has the 26 left), so the cuts fall inside the row arrays: after row 2 of
// ComboBox_DispEff and after row 0 of Chk_Msg.  The cuts mean nothing to the controls: the
// creation order runs on unbroken across them, the tab order comes from each control's
// TabIndex and each row element carries its own Index.  They stay where they are because the
// three steps are the window's own methods with this content; moving a cut to the edge of an
// array, or merging the steps, makes another window class.
void Main::_CreateControls0() {
  Main& w = *this;
  GroupBox& protocol = Add<GroupBox>(w, "GroupBox_Protocol");
  // The protocol group box is locked on all four sides, so it stretches with the window. Most
  // controls below name it as their parent.
  Apply(protocol, {10, 5, 785, 445, "LTRB", 1});
  protocol.SetCaption("");

  AddLabel(w, "Lbl_FileName", {30, 20, 745, 20, "LTR", 0, kProtocol}, "File Opened: ")
      .SetBold(true);
  Apply(Add<Separator>(w, "Separator1"), {10, 41, 785, 4, "LTR", 1, kProtocol});

  AddLabel(w, "Lbl_MsgNbr", {30, 45, 70, 20, "LT", 2, kProtocol}, "Message #");
  AddLabel(w, "Lbl_MsgTxt", {185, 45, 90, 20, "LT", 3, kProtocol}, "Message Text");
  AddLabel(w, "Lbl_DispEff", {350, 45, 90, 20, "TR", 4, kProtocol}, "Display Effect");
  AddLabel(w, "Lbl_DispTime", {450, 45, 80, 20, "TR", 5, kProtocol}, "Display Time");
  AddLabel(w, "Lbl_ScrollSpd", {540, 45, 80, 20, "TR", 6, kProtocol}, "Scroll Speed");
  AddLabel(w, "Lbl_FontSize", {643, 45, 60, 20, "TR", 7, kProtocol}, "Font Size");
  AddLabel(w, "Lbl_MsgEn", {730, 45, 50, 20, "TR", 8, kProtocol}, "Enabled");
  Apply(Add<Separator>(w, "Separator2"), {10, 66, 785, 1, "LTR", 9, kProtocol});

  // The names carry the 1-based message number. Label i shows Str(i + 1), so row 0 reads "1" and
  // row 7 reads "8".
  static const char* const kNumberLabels[] = {"Lbl_MsgNbr_1", "Lbl_MsgNbr_2", "Lbl_MsgNbr_3",
                                              "Lbl_MsgNbr_4", "Lbl_MsgNbr_5", "Lbl_MsgNbr_6",
                                              "Lbl_MsgNbr_7", "Lbl_MsgNbr_8"};
  // Tab indexes run on in blocks of eight: number labels 10 to 17, text fields 18 to 25, effect
  // popups 26 to 33, time 34 to 41, speed 42 to 49, font 50 to 57 and enable boxes 58 to 65.
  for (int i = 0; i < 8; ++i) {
    Label& l = AddLabel(w, kNumberLabels[i], {50, RowTop(i), 15, 15, "LT", 10 + i, kProtocol},
                        Str(i + 1).c_str());
    l.SetTextAlign(1);
  }

  for (int i = 0; i < 8; ++i) {
    TextField& t = AddElement<TextField>(w, "Txt_Msg", i);
    Apply(t, {100, RowTop(i), 235, 20, "LTR", 18 + i, kProtocol});
    t.SetText("");
    t.SetMask(">");
    // Each message field starts empty and takes at most 25 characters. Its key, click and edit
    // events all go to the shared row handlers, which receive the sending field.
    t.SetLimitText(25);
    t.KeyDown = [&w](TextField& s, const String& key) { return w.Txt_Msg_KeyDown(s, key); };
    t.MouseDown = [&w](RectControl& s, int x, int y) {
      return w.Txt_Msg_MouseDown(static_cast<TextField&>(s), x, y);
    };
    t.KeyUp = [&w](TextField& s, const String& key) { w.Txt_Msg_KeyUp(s, key); };
    t.TextChange = [&w](TextField& s) { w.Txt_Msg_TextChange(s); };
  }

  for (int i = 0; i <= 2; ++i) AddEffectRow(w, i);
}

void Main::_CreateControls1() {
  Main& w = *this;
  // Finishes the effect array with rows 3 to 7, continuing from row 2 where _CreateControls0
  // stopped.
  for (int i = 3; i < 8; ++i) AddEffectRow(w, i);

  for (int i = 0; i < 8; ++i) {
    PopupMenu& c = AddElement<PopupMenu>(w, "ComboBox_DispTime", i);
    Apply(c, {450, RowTop(i), 80, 20, "TR", 34 + i, kProtocol});
    // Adds nine entries, "1 sec" through "9 sec"; list index 0 starts every row at "1 sec".
    for (int s = 1; s <= 9; ++s) c.AddRow(Str(s) + " sec");
    c.SetListIndex(0);
    c.Change = [&w](PopupMenu& s) { w.ComboBox_DispTime_Change(s); };
  }
  for (int i = 0; i < 8; ++i) {
    PopupMenu& c = AddElement<PopupMenu>(w, "ComboBox_ScrollSpd", i);
    Apply(c, {540, RowTop(i), 80, 20, "TR", 42 + i, kProtocol});
    c.AddRow("Fast");
    c.AddRow("Medium");
    c.AddRow("Slow");
    // Index 0 starts each row on "Fast".
    c.SetListIndex(0);
    c.Change = [&w](PopupMenu& s) { w.ComboBox_ScrollSpd_Change(s); };
  }
  for (int i = 0; i < 8; ++i) {
    PopupMenu& c = AddElement<PopupMenu>(w, "ComboBox_FontSize", i);
    Apply(c, {630, RowTop(i), 90, 20, "TR", 50 + i, kProtocol});
    c.AddRow("Small");
    c.AddRow("Big");
    // Index 0 starts each row on "Small".
    c.SetListIndex(0);
    c.Change = [&w](PopupMenu& s) { w.ComboBox_FontSize_Change(s); };
  }
  // Only row 0 of the enable boxes is made here; rows 1 to 7 follow in _CreateControls2 with tab
  // indexes 59 to 65.
  CheckBox& first = AddElement<CheckBox>(w, "Chk_Msg", 0);
  Apply(first, {745, RowTop(0), 15, 20, "TR", 58, kProtocol});
  first.Action = [&w](CheckBox& s) { w.Chk_Msg_Action(s); };
}

void Main::_CreateControls2() {
  Main& w = *this;
  for (int i = 1; i < 8; ++i) {
    CheckBox& c = AddElement<CheckBox>(w, "Chk_Msg", i);
    Apply(c, {745, RowTop(i), 15, 20, "TR", 58 + i, kProtocol});
    c.Action = [&w](CheckBox& s) { w.Chk_Msg_Action(s); };
  }

  // The bottom controls carry "B" in their locks, so they follow the window's lower edge as it is
  // resized, while the row controls stay locked to the top.
  Apply(Add<Separator>(w, "Separator3"), {10, 390, 785, 1, "LRB", 69, kProtocol});
  AddLabel(w, "Lbl_ErrMsg", {30, 345, 590, 40, "LRB", 66, kProtocol}, "").SetMultiline(true);
  AddLabel(w, "Lbl_COM", {112, 395, 650, 20, "LRB", 67, kProtocol}, "Remote control detecting...")
      .SetBold(true);

  PushButton& download = Add<PushButton>(w, "Btn_Donwload");
  Apply(download, {630, 365, 150, 20, "RB", 69, kProtocol});
  download.SetCaption("Download to Remote");
  // Download starts disabled, and nothing in this file enables it.
  download.SetEnabled(false);
  download.Action = [&w](PushButton& s) { w.Btn_Donwload_Action(s); };

  // Lbl_TX, Txt_TX, Chk_Debug and Chk_Customize all start hidden. The pro-mode handlers declared
  // in Main.h deal with the two check boxes.
  AddLabel(w, "Lbl_TX", {729, 401, 20, 20, "LB", 70, kProtocol}, "TX: ").SetVisible(false);
  Label& status = AddLabel(w, "Lbl_TX1", {30, 403, 70, 42, "LB", 71, kProtocol}, "Remote Status: ");
  status.SetTextAlign(2);
  status.SetMultiline(true);

  TextField& tx = Add<TextField>(w, "Txt_TX");
  Apply(tx, {754, 400, 20, 20, "LRB", 72, kProtocol});
  tx.SetVisible(false);
  tx.TextChange = [&w](TextField& s) { w.Txt_TX_TextChange(s); };

  CheckBox& debug = Add<CheckBox>(w, "Chk_Debug");
  Apply(debug, {775, 397, 20, 20, "RB", 74, kProtocol});
  debug.SetCaption("Debug (ASCII)");
  debug.SetVisible(false);
  debug.Action = [&w](CheckBox& s) { w.Chk_Debug_Action(s); };

  CheckBox& customize = Add<CheckBox>(w, "Chk_Customize");
  Apply(customize, {775, 425, 20, 20, "RB", 75, kProtocol});
  customize.SetCaption("Customize TX ");
  customize.SetVisible(false);
  customize.Action = [&w](CheckBox& s) { w.Chk_Customize_Action(s); };

  TextField& rx = Add<TextField>(w, "Txt_RX");
  Apply(rx, {112, 415, 650, 25, "LRB", 73, kProtocol});
  // The answer field is read-only with its own background colour, and its empty TextChange handler
  // is still wired.
  rx.SetReadOnly(true);
  rx.SetBackColor(0xDEDEDE);
  rx.TextChange = [&w](TextField& s) { w.Txt_RX_TextChange(s); };

  PushButton& preview = Add<PushButton>(w, "Btn_PreView");
  Apply(preview, {630, 342, 150, 20, "RB", 76, kProtocol});
  preview.SetCaption("Preview Message");
  preview.SetHelpTag("Preview your message in animation");
  preview.Action = [&w](PushButton& s) { w.Btn_PreView_Action(s); };

  GroupBox& com = Add<GroupBox>(w, "GroupBox_COM");
  // The COM group box sits right of the protocol box, at left 800, past that box's right edge at
  // 10 + 785 = 795. It starts hidden, along with the four controls placed inside it.
  Apply(com, {800, 5, 110, 150, "TR", 0});
  com.SetCaption("COM");
  com.SetVisible(false);

  AddLabel(w, "Lbl_ComPort", {810, 30, 90, 20, "LTR", 0, kCom}, "Serial Port: ");
  TextField& port = Add<TextField>(w, "TextField_Com");
  Apply(port, {810, 60, 90, 20, "LTR", 1, kCom});
  // The port field starts with the text "Serial Nbr" and takes at most 10 characters.
  port.SetText("Serial Nbr");
  port.SetMask(">");
  port.SetLimitText(10);
  port.SetAlignment(3);

  PushButton& open = Add<PushButton>(w, "Btn_OpenCom");
  Apply(open, {810, 90, 90, 20, "LTR", 2, kCom});
  open.SetCaption("OPEN COM");
  open.Action = [&w](PushButton& s) { w.Btn_OpenCom_Action(s); };

  PushButton& close = Add<PushButton>(w, "Btn_CloseCom");
  Apply(close, {810, 115, 90, 20, "LT", 3, kCom});
  close.SetCaption("CLOSE COM");
  // CLOSE COM starts disabled while OPEN COM is enabled.
  close.SetEnabled(false);
  close.Action = [&w](PushButton& s) { w.Btn_CloseCom_Action(s); };

  PushButton& exit = Add<PushButton>(w, "Btn_Exit");
  // Like the two group boxes, Exit gets no parent name; it is locked right and bottom.
  Apply(exit, {810, 415, 90, 20, "RB", 3});
  exit.SetCaption("Exit");
  exit.SetHelpTag("Click to exit the app");
  exit.Action = [&w](PushButton& s) { w.Btn_Exit_Action(s); };

  Serial& serial = Add<Serial>(w, "Serial1");
  serial.SetBaud(8);
  serial.SetBits(3);
  serial.SetParity(0);
  serial.SetStop(0);
  // XON, CTS and DTR are all switched off; the values above are passed to the serial control as
  // they stand.
  serial.SetXON(false);
  serial.SetCTS(false);
  serial.SetDTR(false);
  // Incoming data and finished sends go to the download handlers of the link code.
  serial.DataAvailable = [&w](Serial& s) { w.Serial1_DataAvailable(s); };
  serial.SendComplete = [&w](Serial& s, bool allSent) { w.Serial1_SendComplete(s, allSent); };

  Timer& timer = Add<Timer>(w, "USBnotificationTimer");
  // The detection timer is created off with period 500. Event_Open later switches it to single
  // mode, and its Action goes to the detection handler.
  timer.SetMode(Timer::ModeOff);
  timer.SetPeriod(500);
  timer.Action = [&w](Timer& s) { w.USBnotificationTimer_Action(s); };
}
