// One run of the editor as its main() starts it, with one File > Save of a row to the file
// named by the first argument: prints every message shown and then the row's text, and quits,
// answering No if it is asked to save first.
#include <QTimer>
#include <cstdio>

#include "ProbeMain.h"
#include "app/Main.h"
#include "gui/Application.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const String target = argv[1];
  return RunAsMain(argc, argv, [&] {
    AnswerDialogsPrintingMessages([&] { return target; });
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
