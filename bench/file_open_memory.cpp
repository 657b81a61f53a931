// File > Open's peak memory against the size of the file opened: message files whose lines are
// of growing length, up to and beyond the longest line the reader takes.  peak_kib is the rise
// of the process's highest resident size while the file opens (reset before each open), beside
// file_bytes; accepted says whether the rows took the file.  A refused file must cost about
// nothing, and the largest accepted one (eight lines at the bound) little.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "MainWindowBench.h"
#include "app/Main.h"
#include "files/MessageLine.h"
#include "gui/Dialogs.h"

namespace {

namespace fs = std::filesystem;

long PeakKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}
// Linux: the highest resident size starts again from the present one.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// lines lines whose text makes each line lineBytes long (line end not counted), in a new file
// of a name nobody else can have taken or planted a link under in the shared temporary folder.
fs::path WriteFile(size_t lineBytes, int lines) {
  std::string name = (fs::temp_directory_path() / "tde-bench-open-XXXXXX.qmx").string();
  const int fd = ::mkstemps(name.data(), 4);
  if (fd < 0) throw std::runtime_error("cannot create a file in " + name);
  ::close(fd);
  const fs::path path = name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (int i = 0; i < 8; ++i) {
    std::string head = std::to_string(i + 1) + "|1 sec|3|1|Scroll|";
    std::string text = i < lines ? std::string(lineBytes - head.size() - 2, 'A') : "";
    out << head << text << "|1\n";
  }
  return path;
}

void BM_FileOpenPeakMemory(benchmark::State& state) {
  const size_t lineBytes = static_cast<size_t>(state.range(0));
  const int lines = static_cast<int>(state.range(1));
  const fs::path path = WriteFile(lineBytes, lines);
  Main& w = Main::Instance();
  w.USBnotificationTimer().SetMode(Timer::ModeOff);
  SetDialogHandler([&](const DialogRequest& r) {
    DialogAnswer a;
    if (r.kind != DialogRequest::Kind::Message) a.path = path.string();
    return a;
  });
  long peak = 0;
  bool accepted = false;
  for (auto _ : state) {
    for (int i = 0; i < 8; ++i) w.Txt_Msg(i).SetText("");
    ResetPeak();
    const long before = PeakKiB();
    w._FileOpen_Action();
    peak = std::max(peak, PeakKiB() - before);
    accepted = !w.Txt_Msg(0).Text().empty();
  }
  SetDialogHandler({});
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(path));
  state.counters["peak_kib"] = static_cast<double>(peak);
  state.counters["accepted"] = accepted;
  fs::remove(path);
}
BENCHMARK(BM_FileOpenPeakMemory)
    ->ArgNames({"line_bytes", "long_lines"})
    ->Args({64, 8})
    ->Args({1024, 8})
    ->Args({files::kMaxLineBytes, 1})
    ->Args({files::kMaxLineBytes, 8})
    ->Args({files::kMaxLineBytes + 1, 1})
    ->Args({64 * 1024, 8})
    ->Args({1 << 20, 1})
    ->Args({1 << 20, 8})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunMainWindowBenchmarks(argc, argv); }
