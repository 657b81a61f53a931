// The download frame for the longest message set: eight enabled rows of 25 characters.  Each
// time is printed beside line_us, the time the frame then takes on the sign's 9600 baud line
// (10 bits a byte with start and stop bit), which the editor waits for anyway.
#include <benchmark/benchmark.h>

#include "sign/DownloadFrame.h"

namespace {

constexpr double kBaud = 9600;

void PrintLineTime(benchmark::State& state, size_t frameBytes) {
  state.counters["frame_bytes"] = double(frameBytes);
  state.counters["line_us"] = double(frameBytes) * 10 / kBaud * 1e6;
}

sign::MessageRows LongestRows() {
  sign::MessageRows rows{};
  for (auto& r : rows) {
    r.text = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    r.effect = "Scroll";
    r.font = "Small";
    r.state = 1;
  }
  return rows;
}

void BM_BuildProtocolLongestFrame(benchmark::State& state) {
  const sign::MessageRows rows = LongestRows();
  for (auto _ : state) {
    std::string frame = sign::build_protocol(rows);
    benchmark::DoNotOptimize(frame);
  }
  PrintLineTime(state, sign::build_protocol(rows).size());
}
BENCHMARK(BM_BuildProtocolLongestFrame);

void BM_ChksumCalLongestFrame(benchmark::State& state) {
  std::string frame = sign::build_protocol(LongestRows());
  frame.pop_back();
  for (auto _ : state) benchmark::DoNotOptimize(sign::chksum_cal(frame));
  PrintLineTime(state, frame.size() + 1);
}
BENCHMARK(BM_ChksumCalLongestFrame);

}  // namespace

BENCHMARK_MAIN();
