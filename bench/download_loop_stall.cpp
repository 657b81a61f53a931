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
#include "app/Main.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTimerMs = 10;
constexpr long kBaud = 9600;

// The remote control's end: reads at the pace of the line and answers ACK after the EOT that
// ends the frame (the frame's text holds no EOT).
class PacedFarEnd {
 public:
  PacedFarEnd() : master_(posix_openpt(O_RDWR | O_NOCTTY)) {
    grantpt(master_);
    unlockpt(master_);
    slave_ = ptsname(master_);
    reader_ = std::thread([this] {
      char buf[16];
      bool sawEot = false;
      while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0 || !(p.revents & POLLIN)) continue;
        ssize_t n = read(master_, buf, sizeof buf);
        if (n <= 0) continue;
        for (ssize_t i = 0; i < n; ++i) {
          if (sawEot) {  // the checksum: answer
            (void)!write(master_, "\x06", 1);
            sawEot = false;
          } else {
            sawEot = buf[i] == 0x04;
          }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(n * 10'000'000 / kBaud));
      }
    });
  }
  ~PacedFarEnd() {
    stop_ = true;
    reader_.join();
    close(master_);
  }
  const std::string& SlavePath() const { return slave_; }

 private:
  int master_;
  std::string slave_;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

void BM_DownloadLoopStall(benchmark::State& state) {
  const size_t textBytes = static_cast<size_t>(state.range(0));
  PacedFarEnd far;
  Main& w = Main::Instance();
  w.USBnotificationTimer().SetMode(Timer::ModeOff);
  for (int i = 0; i < 8; ++i) {
    w.Txt_Msg(i).SetText(i == 0 ? String(textBytes, 'A') : "");
    w.Chk_Msg(i).SetState(i == 0 ? 1 : 0);
  }
  w.Serial1().SetSerialPort(SerialPortInfo::FromEntry({"bench", far.SlavePath(), "", ""}));
  if (!w.Serial1().Open()) {
    state.SkipWithError("the pseudo-terminal did not open");
    return;
  }
  w.Btn_Donwload().SetEnabled(true);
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
