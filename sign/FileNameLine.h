// The file-name line above the message rows: File > Open shows the file's path there, and an
// edit of any row takes the path down again.
#pragma once

#include "gui/Label.h"

namespace sign {

// The line's text while no file name is shown; File > Open appends the file's path.
inline constexpr const char* kFileNameLineEmpty = "File Opened: ";

// After an edit of a row: a line that shows a path goes back to "File Opened: "; a line that
// shows none is not rewritten.
void TakeDownFileName(Label& line);

}  // namespace sign
