// One run of the editor as its main() starts it, with one File > Save of a row to the file
// named by the first argument: prints every message shown and then the row's text, and quits.
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/Main.h"
#include "app/Startup.h"
#include "gui/Application.h"
#include "gui/Dialogs.h"
#include "gui/GuiApplication.h"
#include "runtime/Runtime.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  IgnoreFileSizeSignal();
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  GuiApplication gui(argc, argv);
  rt::SetResourceFolder(TDE_TEST_RESOURCE_DIR);
  rt::SetPluginFolder(TDE_TEST_PLUGIN_DIR);
  const String target = argv[1];
  SetDialogHandler([&](const DialogRequest& r) {
    DialogAnswer answer;
    if (r.kind == DialogRequest::Kind::Message)
      std::printf("message: %s\n", r.text.c_str());
    else
      answer.path = target;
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
  return RunProgram(argv[0]);
}
