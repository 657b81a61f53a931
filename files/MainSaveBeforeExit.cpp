// The save offered when the main window closes.  The question is asked at most once per close,
// because the flag is set before it is asked.  A save the user asked for that does not happen
// (the dialog cancelled, or the write failed) stops the close, so the rows are not lost.
#include "app/Main.h"
#include "files/MainMessageFile.h"
#include "gui/Dialogs.h"

bool Main::Event_CancelClose(bool) {
  files::ReopenSerialPort(*this);
  if (flag_saved) return false;
  flag_saved = true;
  if (!files::AnyRowHasText(*this)) return false;
  if (MsgBox("Save to file before Exit?", kMsgYesNo, "Tarrowick Display Editor") != kMsgResultYes)
    return false;
  rt::Ref<rt::FolderItem> file = files::AskWhereToSave();
  if (!file || !files::WriteMessageFile(*this, file)) {
    // The window stays as it was: still unsaved, so the next close asks again.
    flag_saved = false;
    return true;
  }
  // The close under way already ends with this window gone; this only joins it.
  Close();
  return false;
}
