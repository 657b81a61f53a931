/* A library planted, under the name of one the editor needs, in the folder the editor is
   started from.  Its constructor leaves a mark there and ends the process with 77, so a test
   sees at once if the loader ever looks in that folder. */
#include <fcntl.h>
#include <unistd.h>

/* Present so that the version script has a symbol to give the version the editor asks for. */
int tde_planted_library = 1;

__attribute__((constructor)) static void RunPlantedCode(void) {
  int fd = open("planted-code-ran", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd >= 0) close(fd);
  _exit(77);
}
