// The process entry of the Tarrowick Display Editor.
#include "app/Startup.h"
#include "gui/GuiApplication.h"

int main(int argc, char** argv) {
  IgnoreFileSizeSignal();
  GuiApplication gui(argc, argv);
  return RunProgram(argv[0]);
}
