// The main window's serial port: OPEN COM and CLOSE COM, and the two port operations that the
// download uses.
#include "app/Main.h"
#include "gui/Dialogs.h"
#include "link/LinkRules.h"
#include "link/PortFailure.h"

namespace {

void ShowPortControls(Main& w, bool portOpen) {
  const auto c = remotelink::PortControlsFor(portOpen);
  w.Btn_OpenCom().SetEnabled(c.openCom);
  w.Btn_CloseCom().SetEnabled(c.closeCom);
  w.TextField_Com().SetEnabled(c.serialField);
  w.Btn_Donwload().SetEnabled(c.download);
}

}  // namespace

void Main::Btn_OpenCom_Action(PushButton&) {
  const String serialNumber = TextField_Com().Text();
  Serial1().SetSerialPort(System::SerialPort(remotelink::SerialDeviceName(serialNumber)));
  if (!Serial1().Open()) {
    MsgBox(remotelink::OpenFailedMessage(serialNumber), kMsgOK);
    return;
  }
  ShowPortControls(*this, true);
  Lbl_ErrMsg().SetText("");
}

void Main::Btn_CloseCom_Action(PushButton&) {
  Serial1().Close();
  ShowPortControls(*this, false);
}

// A write that fails is told as a port that would not open is: either way the frame did not
// reach the remote control.
void Main::SendData(const String& frame) {
  if (!Serial1().Open() || !Serial1().Write(frame)) remotelink::ShowCantWrite(*this);
}

String Main::ReceiveData() { return Serial1().ReadAll(); }
