// One run of the editor as its main() starts it, whose address space is then limited as
// `prlimit --as` limits a running editor, to what it uses plus a little: File > Open and
// File > Save whose dialogs ask for more memory than is left, then a File > Save that fits into
// the file named by the first argument.  Prints every message shown and the row after each
// action, then quits, answering No if it is asked to save first.
#include <sys/resource.h>
#include <unistd.h>

#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ProbeMain.h"
#include "app/Main.h"
#include "gui/Application.h"
#include "gui/detail/Dispatch.h"

namespace {

constexpr size_t kSlack = size_t(64) << 20;
// Far more than the slack: the answer of a dialog that runs out of memory.
constexpr size_t kLarge = size_t(256) << 20;

void LimitAddressSpaceToWhatIsUsedAndALittle() {
  size_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  const rlim_t limit = pages * size_t(::sysconf(_SC_PAGESIZE)) + kSlack;
  const rlimit as{limit, limit};
  if (::setrlimit(RLIMIT_AS, &as) != 0) std::_Exit(3);
}

void PrintRow(Main& w, const char* after) {
  std::printf("%s: row %s, %s\n", after, w.Txt_Msg(0).Text().c_str(),
              w.flag_saved ? "saved" : "unsaved");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const String target = argv[1];
  bool largeAnswer = true;
  return RunAsMain(argc, argv, [&] {
    AnswerDialogsPrintingMessages([&] { return largeAnswer ? String(kLarge, 'x') : target; });
    QTimer::singleShot(0, [&] {
      // As a menu item runs its handler.
      fw::Dispatch([&] {
        Main& w = Main::Instance();
        w.Txt_Msg(0).SetText("HELLO");
        w.Chk_Msg(0).SetState(1);
        PrintRow(w, "start");
        LimitAddressSpaceToWhatIsUsedAndALittle();
        w._FileOpen_Action();
        PrintRow(w, "open");
        w._FileSave_Action();
        PrintRow(w, "save");
        largeAnswer = false;
        w._FileSave_Action();
        PrintRow(w, "save that fits");
        Quit(0);
      });
    });
  });
}
