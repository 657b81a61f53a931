#include "FileNameLine.h"

#include "runtime/Strings.h"

namespace sign {

void TakeDownFileName(Label& line) {
  // "File Opened: " is 13 characters; anything past the 14th means a path is shown.
  if (Len(line.Text()) > 14) line.SetText(kFileNameLineEmpty);
}

}  // namespace sign
