// How long the window's event loop stands still while a long frame goes out: the longest gap
// between two ticks of a 10 ms timer (worst_gap_ms) during a whole download, beside the timer's
// own period (timer_ms) and the time the frame needs on the line (line_ms).  The far end reads
// no faster than a 9600 baud line carries, so the frame backs up as it would on the sign's
// line.  A worst gap near the period means the download never holds the window.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "MainWindowBench.h"
#include "PtyFarEnd.h"
#include "app/Main.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTimerMs = 10;
constexpr long kBaud = 9600;

// The remote control's end: reads at the pace of the line and answers ACK after the EOT that
// ends the frame (the frame's text holds no EOT).
class PacedFarEnd {
 public:
  PacedFarEnd()
      : pty_(16, [this](int master, const char* bytes, size_t n) {
          for (size_t i = 0; i < n; ++i) {
            if (sawEot_) {  // the checksum: answer
              (void)!write(master, "\x06", 1);
              sawEot_ = false;
            } else {
              sawEot_ = bytes[i] == 0x04;
            }
          }
          std::this_thread::sleep_for(
              std::chrono::microseconds(static_cast<long>(n) * 10'000'000 / kBaud));
        }) {}
  const std::string& SlavePath() const { return pty_.SlavePath(); }

 private:
  bool sawEot_ = false;  // touched by the reading thread only
  PtyFarEnd pty_;
};

void BM_DownloadLoopStall(benchmark::State& state) {
  const size_t textBytes = static_cast<size_t>(state.range(0));
  PacedFarEnd far;
  Main& w = Main::Instance();
  for (int i = 0; i < 8; ++i) {
    w.Txt_Msg(i).SetText(i == 0 ? String(textBytes, 'A') : "");
    w.Chk_Msg(i).SetState(i == 0 ? 1 : 0);
  }
  if (!OpenPortOn(w, far.SlavePath(), state)) return;
  const double frameBytes = static_cast<double>(w.build_protocol().size());

  double worstMs = 0;
  for (auto _ : state) {
    Clock::time_point last = Clock::now();
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      const Clock::time_point now = Clock::now();
      worstMs = std::max(worstMs, std::chrono::duration<double, std::milli>(now - last).count());
      last = now;
    });
    ticker.start(kTimerMs);
    w.Txt_RX().SetText("");
    w.Btn_Donwload().Push();
    while (w.Txt_RX().Text().empty())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    worstMs =
        std::max(worstMs, std::chrono::duration<double, std::milli>(Clock::now() - last).count());
  }
  state.counters["frame_bytes"] = frameBytes;
  state.counters["line_ms"] = frameBytes * 10.0 / kBaud * 1000.0;
  state.counters["timer_ms"] = kTimerMs;
  state.counters["worst_gap_ms"] = worstMs;
  w.Serial1().Close();
}
BENCHMARK(BM_DownloadLoopStall)
    ->Arg(25)
    ->Arg(4 * 1024)
    ->Arg(64 * 1024)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunMainWindowBenchmarks(argc, argv); }
