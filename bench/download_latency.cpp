// From a press of the download button to the last byte of the frame written, against the time
// the frame needs on the line at 9600 baud (10 bits a byte with start and stop bit: about
// 1.04 ms).  The port is a pseudo-terminal, which has no line time of its own, so the ratio is
// what the editor adds to a real line: well below 1 means the line, not the editor, sets the
// pace of a download.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "MainWindowBench.h"
#include "PtyFarEnd.h"
#include "app/Main.h"

namespace {

void BM_DownloadPressToLastByte(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  // The remote control's end takes every byte, so that the line never backs up.
  PtyFarEnd far(4096, [](int, const char*, size_t) {});
  Main& w = Main::Instance();
  for (int i = 0; i < 8; ++i) {
    w.Txt_Msg(i).SetText(i < rows ? "ABCDEFGHIJKLMNOPQRSTUVWXY" : "");
    w.Chk_Msg(i).SetState(i < rows ? 1 : 0);
  }
  if (!OpenPortOn(w, far.SlavePath(), state)) return;
  const double frameBytes = static_cast<double>(w.build_protocol().size());

  using Clock = std::chrono::steady_clock;
  Clock::duration spent{};
  for (auto _ : state) {
    auto start = Clock::now();
    w.Btn_Donwload().Push();
    // A frame that the device did not take at once goes out between the window's events; the
    // download ends with its last byte, and a press before that would send nothing.
    while (w.Serial1().Sending()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    spent += Clock::now() - start;
  }

  const double lineMs = frameBytes * 10.0 / 9600.0 * 1000.0;
  const double pressMs = std::chrono::duration<double, std::milli>(spent).count() /
                         static_cast<double>(state.iterations());
  state.counters["frame_bytes"] = frameBytes;
  state.counters["line_ms"] = lineMs;
  state.counters["press_ms"] = pressMs;
  state.counters["ratio"] = pressMs / lineMs;
  w.Serial1().Close();
}
BENCHMARK(BM_DownloadPressToLastByte)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunMainWindowBenchmarks(argc, argv); }
