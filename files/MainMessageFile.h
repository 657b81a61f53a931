// What File > Save, File > Open and the save offered at close share on the main window: the
// serial re-open that begins every save, the test for text, the save dialog and the write, and
// the way a failure is told.
#pragma once

#include <vector>

#include "io/FileType.h"
#include "runtime/FolderItem.h"
#include "runtime/Strings.h"

class Main;

namespace files {

// "QMX Files", Mac type and extension "qmx".
io::FileType MessageFileType();

// Points Serial1 at the port named after the serial-number field and opens it; the result
// is not looked at and no control changes.
void ReopenSerialPort(Main& window);

// Whether any of the eight row texts is not empty (a blank counts; enabled or not).
bool AnyRowHasText(Main& window);

// The eight lines of a message file, read from the row controls.
std::vector<String> RowLines(Main& window);

inline constexpr const char* kSaveFailed = "Save file Faild!";
inline constexpr const char* kOpenFailed = "Open file Failed!";

// Asks where to save, in the Documents folder, and writes the rows there: whether they are now
// in that file, which then marks the set saved (it is the one write of the rows).  Otherwise the
// saved state stays as it was.  A cancelled dialog shows nothing.  A write that fails shows
// "Save file Faild!" and the file keeps what it held; so does running out of memory anywhere on
// the way, the dialog included, which fails the save and not the program.
bool SaveRowsWhereAsked(Main& window);

// Shows the failure in a message box.  When even the box cannot be had for want of memory the
// text goes to standard error, and the action still ends as a failed one with the rows kept.
void TellFailure(const char* text);

}  // namespace files
