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

}  // namespace

void Main::Btn_Donwload_Action(PushButton&) {
  Txt_RX().SetBackColor(remotelink::kGrey);
  Txt_RX().SetText("");

  if (auto refusal = remotelink::DownloadRefusal(sign::ReadMessageRows(*this))) {
    Lbl_ErrMsg().SetText(*refusal);
    Lbl_ErrMsg().SetTextColor(remotelink::kRed);
    return;
  }

  SendData(build_protocol());
  // From here on also when the port would not open: whatever is there is still read.  A flush
  // that fails means the frame did not all leave: the adapter went while it was going out.
  if (!Serial1().Flush()) remotelink::ShowCantWrite(*this);
  Txt_RX().Refresh();
  if (auto shown = remotelink::ImmediateResult(remotelink::ReadAnswer(ReceiveData())))
    ShowResult(*this, *shown);
}

void Main::Serial1_DataAvailable(Serial&) {
  ShowResult(*this, remotelink::LateResult(remotelink::ReadAnswer(ReceiveData())));
}
