// The playing preview beside a minimal scroller, each in a process of its own started at the
// same time, so that both see the same machine and their resident memory compares.
//
// The preview process builds the main window with eight enabled rows of 25 big characters
// scrolling fast, opens the preview and presses Start; its real 40 ms timer then plays, and
// every tick's repaint goes through the toolkit as it does on screen.  The reference process is
// a plain toolkit window of the display area's size that repaints it every 40 ms from a
// message picture composed once (the same glyph files, side by side) over the same backdrop.
// Each process counts its ticks and paints and measures the processor time that it used over
// the measured ticks, after a second of warming up.  Both run on the same processor.
//
// Run from the build folder, or with TDE_RESOURCE_DIR naming the pictures' folder.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "PreviewBenchStart.h"
#include "app/Main.h"
#include "app/Startup.h"
#include "gui/GuiApplication.h"
#include "preview/Preview.h"
#include "runtime/Runtime.h"

extern char** environ;

namespace {

constexpr int kWarmUpTicks = 25;
constexpr int kMeasuredTicks = 500;
constexpr const char* kRows[] = {"WELCOME TO TARROWICK SALE", "OPEN 7 DAYS 9AM TO 9PM!!!",
                                 "FRESH COFFEE & HOT MUFFIN", "BUY 2 GET 1 FREE TODAY @5",
                                 "ASK ABOUT OUR WEEKLY DEAL", "*** GRAND REOPENING *** ",
                                 "12345678901234567890ABCDE", "THANK YOU - COME AGAIN :)"};

// --- what each child process measures ---

struct Figures {
  long ticks = 0, paints = 0;
  double cpuNs = 0;  // over the measured ticks
  long peakKiB = 0;  // the most resident at any time
  long baseKiB = 0;  // resident before the window that plays was made
};

double CpuNs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

long StatusKiB(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0) return std::atol(line.c_str() + n + 1);
  return 0;
}

// Counts ticks; starts the clock after the warm-up and stops the loop after the measured ones.
class TickMeter {
 public:
  explicit TickMeter(Figures& f) : f_(f) {}
  void Ticked() {
    ++ticks_;
    if (ticks_ == kWarmUpTicks) {
      cpuStart_ = CpuNs();
      paintsAtStart_ = paints_;
    }
    if (ticks_ == kWarmUpTicks + kMeasuredTicks) {
      f_.cpuNs = CpuNs() - cpuStart_;
      f_.ticks = kMeasuredTicks;
      f_.paints = paints_ - paintsAtStart_;
      f_.peakKiB = StatusKiB("VmHWM:");
      // exit, not quit: quitting would first ask every window to close, and the main window
      // asks about its unsaved rows.
      QCoreApplication::exit(0);
    }
  }
  void Painted() { ++paints_; }

 private:
  Figures& f_;
  long ticks_ = 0, paints_ = 0, paintsAtStart_ = 0;
  double cpuStart_ = 0;
};

Figures RunPreview(int argc, char** argv) {
  GuiApplication gui(argc, argv);
  _NewAppInstance();
  Figures f;
  Main& m = Main::Instance();
  for (int r = 0; r < 8; ++r) {
    SelectText(m.ComboBox_DispEff(r), "Scroll");
    SelectText(m.ComboBox_FontSize(r), "Big");
    SelectText(m.ComboBox_ScrollSpd(r), "Fast");
    m.Txt_Msg(r).SetText(kRows[r]);
    m.Chk_Msg(r).SetState(1);
  }
  QCoreApplication::processEvents();
  f.baseKiB = StatusKiB("VmRSS:");
  m.Btn_PreView().Push();
  auto& p = *dynamic_cast<Preview*>(Window::_GetImplicitWindow("Preview.Preview"));
  TickMeter meter(f);
  auto tick = p.Timer1().Action;
  p.Timer1().Action = [&](Timer& t) {
    tick(t);
    meter.Ticked();
  };
  for (int n = 1; n <= 8; ++n) {
    Canvas& c = p.MessageCanvas(n);
    auto paint = c.Paint;
    c.Paint = [&meter, paint](Canvas& canvas, Graphics& g) {
      paint(canvas, g);
      meter.Painted();
    };
  }
  p.Btn_Start_Stop().Push();
  QApplication::exec();
  return f;
}

// The reference: the display area as one plain widget, its picture composed once.
class Scroller : public QWidget {
 public:
  Scroller(TickMeter& meter, QImage backdrop, QImage message)
      : meter_(meter), backdrop_(std::move(backdrop)), message_(std::move(message)) {
    setFixedSize(560, 140);
    connect(&timer_, &QTimer::timeout, this, [this] {
      x_ = x_ < -message_.width() ? 560 : x_ - 16;
      update();
      meter_.Ticked();
    });
    timer_.start(40);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, backdrop_);
    p.drawImage(x_, 0, message_);
    meter_.Painted();
  }

 private:
  TickMeter& meter_;
  QImage backdrop_, message_;
  QTimer timer_;
  int x_ = 560;
};

Figures RunReference(int argc, char** argv) {
  QApplication app(argc, argv);
  Figures f;
  f.baseKiB = StatusKiB("VmRSS:");
  const auto folder = rt::ResourceFolder();
  auto open = [&](const std::string& name) {
    return QImage(QString::fromStdString((folder / name).string()));
  };
  const std::string text = kRows[0];
  QImage message(int(text.size()) * 140, 140, QImage::Format_ARGB32_Premultiplied);
  message.fill(Qt::transparent);
  {
    QPainter p(&message);
    for (size_t i = 0; i < text.size(); ++i)
      p.drawImage(int(i) * 140, 0, open("b" + std::to_string(int(text[i])) + ".jpg"));
  }
  TickMeter meter(f);
  Scroller window(meter, open("background.jpg"), std::move(message));
  window.show();
  QApplication::exec();
  return f;
}

int RunChild(const std::string& which, int argc, char** argv) {
  const Figures f = which == "preview" ? RunPreview(argc, argv) : RunReference(argc, argv);
  std::printf("%ld %ld %.0f %ld %ld\n", f.ticks, f.paints, f.cpuNs, f.peakKiB, f.baseKiB);
  std::fflush(stdout);
  // Straight out: the figures are taken, and tearing the windows down is not what is measured.
  _exit(f.ticks == kMeasuredTicks ? 0 : 1);
}

// --- the parent: both children at once ---

struct Child {
  pid_t pid = -1;
  FILE* out = nullptr;
};

Child Start(const char* self, const char* which) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::string arg = std::string("--child=") + which;
  // Both children on the processor that the parent runs on, so that neither gets a faster or
  // less busy one; each is idle nearly all the time, so they hardly meet.
  std::string cpu = std::to_string(sched_getcpu());
  char* args[] = {const_cast<char*>(self), arg.data(), cpu.data(), nullptr};
  Child c;
  if (posix_spawn(&c.pid, self, &actions, nullptr, args, environ) != 0) c.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  c.out = fdopen(fds[0], "r");
  return c;
}

bool Finish(Child& c, Figures& f) {
  bool ok = c.out && std::fscanf(c.out, "%ld %ld %lf %ld %ld", &f.ticks, &f.paints, &f.cpuNs,
                                 &f.peakKiB, &f.baseKiB) == 5;
  if (c.out) std::fclose(c.out);
  int status = 0;
  if (c.pid > 0) waitpid(c.pid, &status, 0);
  return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string g_self;

void BM_PlayingPreviewBesideReference(benchmark::State& state) {
  Figures preview, reference;
  for (auto _ : state) {
    Child p = Start(g_self.c_str(), "preview");
    Child r = Start(g_self.c_str(), "reference");
    const bool okP = Finish(p, preview), okR = Finish(r, reference);
    if (!okP || !okR) {
      state.SkipWithError("a child process failed");
      return;
    }
  }
  if (preview.paints < preview.ticks || reference.paints < reference.ticks) {
    state.SkipWithError("a tick went without its repaint");
    return;
  }
  const double pUs = preview.cpuNs / 1e3 / double(preview.ticks);
  const double rUs = reference.cpuNs / 1e3 / double(reference.ticks);
  state.counters["preview_us_per_tick"] = pUs;
  state.counters["reference_us_per_tick"] = rUs;
  state.counters["cpu_ratio"] = pUs / rUs;
  state.counters["preview_peak_MiB"] = double(preview.peakKiB) / 1024;
  state.counters["reference_peak_MiB"] = double(reference.peakKiB) / 1024;
  state.counters["memory_ratio"] = double(preview.peakKiB) / double(reference.peakKiB);
  // The editor's resident memory before the preview opened, and what playing added to it.
  state.counters["preview_main_window_MiB"] = double(preview.baseKiB) / 1024;
  state.counters["preview_added_MiB"] = double(preview.peakKiB - preview.baseKiB) / 1024;
}
BENCHMARK(BM_PlayingPreviewBesideReference)
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  StartPreviewBench(argv[0]);
  if (argc > 2 && std::strncmp(argv[1], "--child=", 8) == 0) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(std::atoi(argv[2]), &one);
    sched_setaffinity(0, sizeof one, &one);
    return RunChild(argv[1] + 8, 1, argv);
  }
  g_self = (rt::ExecutableFolder() / "bench_preview_playback_cpu").string();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
