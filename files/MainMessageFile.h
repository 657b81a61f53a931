// What File > Save, File > Open and the save offered at close share on the main window: the
// serial re-open that begins every save, the test for text, the save dialog and the write.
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

// The save dialog in the Documents folder, filtered to message files: the chosen file or Nil.
rt::Ref<rt::FolderItem> AskWhereToSave();

// Writes the rows to the file and tells whether they are there.  When that fails the user sees
// "Save file Faild!" and the file keeps what it held.
bool WriteMessageFile(Main& window, const rt::Ref<rt::FolderItem>& file);

}  // namespace files
