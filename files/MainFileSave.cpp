// File > Save: the eight rows to a message file that the user chooses.  The set counts as saved
// only once its rows are in the file: a cancelled dialog or a failed write leaves it as it was.
#include <new>

#include "app/Main.h"
#include "files/MainMessageFile.h"
#include "gui/Dialogs.h"

bool Main::_FileSave_Action() {
  try {
    files::ReopenSerialPort(*this);
    if (!files::AnyRowHasText(*this)) {
      MsgBox("Please at least input one message!");
      flag_saved = true;  // nothing to lose
    } else {
      files::SaveRowsWhereAsked(*this);
    }
  } catch (const std::bad_alloc&) {
    files::TellFailure(files::kSaveFailed);
  }
  return false;
}
