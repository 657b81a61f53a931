// The download button and the answer that the remote control sends back later.
#include "app/Main.h"
#include "link/LinkRules.h"
#include "link/PortFailure.h"
#include "sign/MainRows.h"

namespace {

void ShowResult(Main& w, const remotelink::ResultShown& shown) {
  w.Lbl_ErrMsg().SetText("");
  w.Txt_RX().SetText(shown.text);
  w.Txt_RX().SetBackColor(shown.back);
}

// The steps after the write, in their order: the flush, the result field repainted, and
// whatever has arrived read.  They run also when the port would not open.  A flush that fails
// means the frame did not all leave: the adapter went while it was going out.
void AfterTheWrite(Main& w) {
  if (!w.Serial1().Flush()) remotelink::ShowCantWrite(w);
  w.Txt_RX().Refresh();
  if (auto shown = remotelink::ImmediateResult(remotelink::ReadAnswer(w.ReceiveData())))
    ShowResult(w, *shown);
}

}  // namespace

void Main::Btn_Donwload_Action(PushButton&) {
  // A frame still on its way is not joined by a second one: the sign would answer twice, and
  // the first answer would be taken for the second frame's.
  if (Serial1().Sending()) return;
  Txt_RX().SetBackColor(remotelink::kGrey);
  Txt_RX().SetText("");

  if (auto refusal = remotelink::DownloadRefusal(sign::ReadMessageRows(*this))) {
    Lbl_ErrMsg().SetText(*refusal);
    Lbl_ErrMsg().SetTextColor(remotelink::kRed);
    return;
  }

  SendData(build_protocol());
  // A frame the line cannot take at once goes out while the window goes on (repaints, typing,
  // closing); the steps after the write then wait for its last byte (Serial1_SendComplete).
  if (!Serial1().Sending()) AfterTheWrite(*this);
}

void Main::Serial1_SendComplete(Serial&, bool allSent) {
  if (!allSent) remotelink::ShowCantWrite(*this);
  AfterTheWrite(*this);
}

void Main::Serial1_DataAvailable(Serial&) {
  ShowResult(*this, remotelink::LateResult(remotelink::ReadAnswer(ReceiveData())));
}
