// The download frame for the longest message set: eight enabled rows of 25 characters.
#include <benchmark/benchmark.h>

#include "sign/DownloadFrame.h"

namespace {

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
}
BENCHMARK(BM_BuildProtocolLongestFrame);

void BM_ChksumCalLongestFrame(benchmark::State& state) {
  std::string frame = sign::build_protocol(LongestRows());
  frame.pop_back();
  for (auto _ : state) benchmark::DoNotOptimize(sign::chksum_cal(frame));
}
BENCHMARK(BM_ChksumCalLongestFrame);

}  // namespace

BENCHMARK_MAIN();
