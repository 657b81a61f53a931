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
#include "app/Main.h"

namespace {

// The remote control's end: takes every byte so that the line never backs up.
class FarEnd {
 public:
  FarEnd() : master_(posix_openpt(O_RDWR | O_NOCTTY)) {
    grantpt(master_);
    unlockpt(master_);
    slave_ = ptsname(master_);
    reader_ = std::thread([this] {
      char buf[4096];
      while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 50) > 0 && (p.revents & POLLIN))
          received_ += read(master_, buf, sizeof buf);
      }
    });
  }
  ~FarEnd() {
    stop_ = true;
    reader_.join();
    close(master_);
  }
  const std::string& SlavePath() const { return slave_; }

 private:
  int master_;
  std::string slave_;
  std::atomic<bool> stop_{false};
  std::atomic<long> received_{0};
  std::thread reader_;
};

void BM_DownloadPressToLastByte(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  FarEnd far;
  Main& w = Main::Instance();
  w.USBnotificationTimer().SetMode(Timer::ModeOff);
  for (int i = 0; i < 8; ++i) {
    w.Txt_Msg(i).SetText(i < rows ? "ABCDEFGHIJKLMNOPQRSTUVWXY" : "");
    w.Chk_Msg(i).SetState(i < rows ? 1 : 0);
  }
  w.Serial1().SetSerialPort(SerialPortInfo::FromEntry({"bench", far.SlavePath(), "", ""}));
  if (!w.Serial1().Open()) {
    state.SkipWithError("the pseudo-terminal did not open");
    return;
  }
  w.Btn_Donwload().SetEnabled(true);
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
