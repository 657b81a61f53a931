// Start-up shared by the benchmarks that drive the main window: the offscreen platform unless
// the environment names another, the runtime, the application object and its main window; the
// window's end once every benchmark has run; and its port opened on a benchmark's own device.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "app/Main.h"
#include "app/Startup.h"
#include "gui/GuiApplication.h"
#include "gui/Window.h"
#include "runtime/Runtime.h"

inline int RunMainWindowBenchmarks(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  rt::RuntimeInit(argv[0]);
  GuiApplication gui(argc, argv);
  _NewAppInstance();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Window::DestroyAll();
  return 0;
}

// Opens the window's port on the device, with detection stopped so that nothing closes it, and
// enables the download button; false, with the benchmark marked failed, when it does not open.
inline bool OpenPortOn(Main& w, const std::string& device, benchmark::State& state) {
  w.USBnotificationTimer().SetMode(Timer::ModeOff);
  w.Serial1().SetSerialPort(SerialPortInfo::FromEntry({"bench", device, "", ""}));
  if (!w.Serial1().Open()) {
    state.SkipWithError("the pseudo-terminal did not open");
    return false;
  }
  w.Btn_Donwload().SetEnabled(true);
  return true;
}
