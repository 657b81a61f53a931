// One start of the editor as its main() starts it, beside the adapters of the umockdev testbed
// that the parent process made: once the first detection has run, prints the detection status
// line, whether the port is open and every message shown, one per line, and quits.
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include "ProbeMain.h"
#include "app/Main.h"
#include "gui/Application.h"
#include "gui/Dialogs.h"
#include "link/DetectionRules.h"

namespace {

// The main window once start-up has made it; never makes one.
Main* OpenMain() { return dynamic_cast<Main*>(Window::_GetImplicitWindow("Main.Main")); }

}  // namespace

int main(int argc, char** argv) {
  return RunAsMain(argc, argv, [] {
    SetDialogHandler([](const DialogRequest& r) {
      std::printf("message: %s\n", r.text.c_str());
      return DialogAnswer{};
    });
    // The detection timer's first run is over once the status line no longer shows the text
    // it starts with; a start that never gets there says so.  The application owns the watch.
    auto* watch = new QTimer(QCoreApplication::instance());
    QObject::connect(watch, &QTimer::timeout, [watch, waited = 0]() mutable {
      Main* w = OpenMain();
      const bool detected = w && w->Lbl_COM().Text() != remotelink::kDetecting;
      if (!detected && (waited += watch->interval()) < 10000) return;
      watch->stop();
      if (w) {
        std::printf("status: %s\n", w->Lbl_COM().Text().c_str());
        std::printf("port: %s\n", w->Btn_CloseCom().Enabled() ? "open" : "closed");
      } else {
        std::printf("status: no window\n");
      }
      std::fflush(stdout);
      Quit(0);
    });
    watch->start(10);
  });
}
