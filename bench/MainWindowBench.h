// Start-up shared by the benchmarks that drive the main window: the offscreen platform unless
// the environment names another, the runtime, the application object and its main window; and
// the window's end once every benchmark has run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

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
