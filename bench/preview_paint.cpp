// One paint of the preview's heaviest row (25 characters in the big font, a message 3500 pixels
// wide, of which the glyphs in view are drawn) onto a plain picture, beside a plain copy of as
// many bytes as the display area holds.  Only the paint handler: bench_preview_playback_cpu
// measures a whole tick with the toolkit's repaint.
// Run from the build folder, or with TDE_RESOURCE_DIR naming the pictures' folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "PreviewBenchStart.h"
#include "app/Main.h"
#include "app/Startup.h"
#include "gui/GuiApplication.h"
#include "gui/Picture.h"
#include "preview/Preview.h"
#include "runtime/Runtime.h"

namespace {

constexpr const char* kHeaviestRow = "WELCOME TO TARROWICK SALE";
constexpr size_t kDisplayBytes = size_t{560} * 140 * 4;

Preview& PreviewWithHeaviestRow() {
  Main& m = Main::Instance();
  SelectText(m.ComboBox_DispEff(0), "Scroll");
  SelectText(m.ComboBox_FontSize(0), "Big");
  m.Txt_Msg(0).SetText(kHeaviestRow);
  m.Chk_Msg(0).SetState(1);
  m.Btn_PreView().Push();
  auto& p = *dynamic_cast<Preview*>(Window::_GetImplicitWindow("Preview.Preview"));
  p.xpos = -1000;  // mid-scroll: the canvas shows characters 8 to 11
  return p;
}

void BM_PaintHeaviestRow(benchmark::State& state) {
  Preview& p = PreviewWithHeaviestRow();
  auto surface = rt::New<Picture>(560, 140);
  Graphics& g = surface->Graphics();
  for (auto _ : state) {
    p.Canvas1_Paint(p.Canvas1(), g);
    benchmark::ClobberMemory();
  }
  if (p.txtImageW != 3500) state.SkipWithError("the row did not compose to 3500 pixels");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDisplayBytes));
}
BENCHMARK(BM_PaintHeaviestRow)->Unit(benchmark::kMicrosecond);

void BM_PlainCopyOfAsManyBytes(benchmark::State& state) {
  std::vector<char> from(kDisplayBytes, 1), to(kDisplayBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kDisplayBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDisplayBytes));
}
BENCHMARK(BM_PlainCopyOfAsManyBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  StartPreviewBench(argv[0]);
  GuiApplication gui(argc, argv);
  _NewAppInstance();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
