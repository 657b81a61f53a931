// One run of the editor as its main() starts it, with one File > Save of a row to the file
// named by the first argument: prints every message shown and then the row's text, and quits,
// answering No if it is asked to save first.
#include <QTimer>
#include <cstdio>

#include "ProbeMain.h"
#include "app/Main.h"
#include "gui/Application.h"
#include "gui/Dialogs.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const String target = argv[1];
  return RunAsMain(argc, argv, [&] {
    SetDialogHandler([&](const DialogRequest& r) {
      DialogAnswer answer;
      if (r.kind == DialogRequest::Kind::Message) {
        std::printf("message: %s\n", r.text.c_str());
        if (r.buttons == kMsgYesNo) answer.button = kMsgResultNo;
      } else {
        answer.path = target;
      }
      return answer;
    });
    QTimer::singleShot(0, [] {
      Main& w = Main::Instance();
      w.Txt_Msg(0).SetText("HELLO");
      w.Chk_Msg(0).SetState(1);
      w._FileSave_Action();
      std::printf("row: %s\n", w.Txt_Msg(0).Text().c_str());
      std::fflush(stdout);
      Quit(0);
    });
  });
}
