// The save offered when the main window closes.  The question is asked at most once per close,
// because the flag is set before it is asked.  Only Yes with a save that happens, or No, lets
// the window go: Esc on the question, a cancelled dialog or a failed write (also for want of
// memory) stops the close, so the rows are not lost.
#include <new>

#include "app/Main.h"
#include "files/MainMessageFile.h"
#include "gui/Dialogs.h"

bool Main::Event_CancelClose(bool) {
  const bool wasSaved = flag_saved;
  bool saved = false;
  try {
    files::ReopenSerialPort(*this);
    if (flag_saved) return false;
    flag_saved = true;
    if (!files::AnyRowHasText(*this)) return false;
    const int answer = MsgBox("Save to file before Exit?", kMsgYesNo, "Tarrowick Display Editor");
    if (answer == kMsgResultNo) return false;
    saved = answer == kMsgResultYes && files::SaveRowsWhereAsked(*this);
  } catch (const std::bad_alloc&) {
    if (wasSaved) return false;  // nothing to lose
    files::TellFailure(files::kSaveFailed);
  }
  if (!saved) {
    // The window stays as it was: still unsaved, so the next close asks again.
    flag_saved = false;
    return true;
  }
  // The close under way already ends with this window gone; this only joins it.
  Close();
  return false;
}
