// The save offered when the main window closes.  The close always goes on; the question is
// asked at most once per close, because the flag is set before it is asked.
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
  if (!file) return false;
  files::WriteMessageFile(*this, file);
  // The close under way already ends with this window gone; this only joins it.
  Close();
  return false;
}
