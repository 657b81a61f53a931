// Shows the preview in a real X server and has /usr/bin/import photograph its window while a
// message scrolls, while messages hold in each font, and when stopped.  Run by
// scripts/screenshots-preview.sh in an X server of its own under a window manager
// (scripts/in-x-server.sh).  Usage: preview_screenshot_driver <out folder>
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <vector>

#include "PreviewRows.h"
#include "app/Startup.h"
#include "gui/GuiApplication.h"
#include "runtime/Runtime.h"

using preview::testing::Holds;
using preview::testing::Scrolls;

namespace {

bool Shoot(Preview& p, const QString& path) {
  const QString id = QString::number(p.NativeContentArea()->window()->winId());
  const int rc = QProcess::execute("/usr/bin/import", {"-window", id, path});
  std::printf("%s %s\n", rc == 0 ? "wrote" : "FAILED", qPrintable(path));
  return rc == 0;
}

void Restart(Preview& p, const RowSetup& row) {
  if (p.Btn_Start_Stop().Caption() == "Stop") p.Btn_Start_Stop().Push();
  SetRow(Main::Instance(), 0, row);
  p.Btn_Start_Stop().Push();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: preview_screenshot_driver <out folder>\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  rt::RuntimeInit(argv[0]);
  rt::SetResourceFolder(TDE_RESOURCE_DIR);
  GuiApplication gui(argc, argv);
  _NewAppInstance();
  Main::Instance().Btn_PreView().Push();
  Preview& p = *preview::testing::OpenPreviewWindow();

  // Each step runs the delay given after the one before has ended: a picture takes a while,
  // and the next state must have had its time on the event loop to be painted.
  struct Step {
    int delayMs;
    std::function<void()> run;
  };
  bool ok = true;
  const std::vector<Step> steps = {
      {800, [&] { ok &= Shoot(p, out + "/preview-stopped.png"); }},
      {0, [&] { Restart(p, Scrolls("HELLO WORLD", "Fast", "Big")); }},
      {1400, [&] { ok &= Shoot(p, out + "/preview-scroll-big.png"); }},
      {0, [&] { Restart(p, Scrolls("TARROWICK SALE", "Medium", "Small")); }},
      {1600, [&] { ok &= Shoot(p, out + "/preview-scroll-small.png"); }},
      {0, [&] { Restart(p, Holds("SALE", "3 sec", "Big")); }},
      {600, [&] { ok &= Shoot(p, out + "/preview-hold-big.png"); }},
      {0, [&] { Restart(p, Holds("MW@*&", "3 sec", "Small")); }},
      {600, [&] { ok &= Shoot(p, out + "/preview-hold-wide.png"); }},
      {0, [&] { Restart(p, Holds("OPEN 24", "3 sec", "Small")); }},
      {600, [&] { ok &= Shoot(p, out + "/preview-hold-small.png"); }},
      {0,
       [&] {
         p.Btn_Start_Stop().Push();
         Main::Instance().Chk_Msg(0).SetState(0);
         p.Btn_Start_Stop().Push();
       }},
      {300, [&] { ok &= Shoot(p, out + "/preview-no-message.png"); }},
      {0, [&] { rt::RuntimeQuit(0); }},
  };
  std::function<void(size_t)> runFrom = [&](size_t i) {
    if (i == steps.size()) return;
    QTimer::singleShot(steps[i].delayMs, [&, i] {
      steps[i].run();
      runFrom(i + 1);
    });
  };
  runFrom(0);
  rt::RuntimeRun();
  return ok ? 0 : 1;
}
