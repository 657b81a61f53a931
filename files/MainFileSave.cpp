// File > Save: the eight rows to a message file that the user chooses.
#include "app/Main.h"
#include "files/MainMessageFile.h"
#include "gui/Dialogs.h"

bool Main::_FileSave_Action() {
  files::ReopenSerialPort(*this);
  if (!files::AnyRowHasText(*this)) {
    MsgBox("Please at least input one message!");
  } else if (rt::Ref<rt::FolderItem> file = files::AskWhereToSave()) {
    files::WriteMessageFile(*this, file);
  }
  flag_saved = true;
  return false;
}
