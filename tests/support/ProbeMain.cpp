/*
 * Starts a probe run the way main does and answers its dialogs by printing them instead of showing
 * windows.
 */
#include "ProbeMain.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/Startup.h"
#include "gui/Dialogs.h"
#include "gui/GuiApplication.h"
#include "runtime/Runtime.h"

int RunAsMain(int argc, char** argv, const std::function<void()>& setUp) {
  // Offscreen is only a default: an environment that names another platform keeps it.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  IgnoreFileSizeSignal();
  GuiApplication gui(argc, argv);
  rt::SetResourceFolder(TDE_TEST_RESOURCE_DIR);
  rt::SetPluginFolder(TDE_TEST_PLUGIN_DIR);
  setUp();
  return RunProgram(argv[0]);
}

void AnswerDialogsPrintingMessages(std::function<String()> path) {
  SetDialogHandler([path = std::move(path)](const DialogRequest& r) {
    DialogAnswer answer;
    if (r.kind == DialogRequest::Kind::Message) {
      std::printf("message: %s\n", r.text.c_str());
      // Other messages keep DialogAnswer's default button; each file dialog calls path() anew.
      if (r.buttons == kMsgYesNo) answer.button = kMsgResultNo;
    } else {
      answer.path = path();
    }
    return answer;
  });
}
