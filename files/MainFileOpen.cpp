// File > Open: a message file's first eight lines into the eight rows, one row per line as
// the lines are read.  A short or unreadable line stops the reading where it is.
#include "app/Main.h"
#include "files/MainMessageFile.h"
#include "files/MessageLine.h"
#include "gui/Dialogs.h"
#include "gui/FileDialogs.h"
#include "io/TextInputStream.h"
#include "runtime/Exceptions.h"
#include "sign/FileNameLine.h"

bool Main::_FileOpen_Action() {
  rt::Ref<rt::FolderItem> file = GetOpenFolderItem(files::MessageFileType().Text());
  if (file && file->Exists()) {
    rt::Ref<rt::TextInputStream> in;
    try {
      in = rt::TextInputStream::Open(file);
      for (int i = 0; i < files::kRowCount; ++i) GiveValue(ParseText(in->ReadLine()), i);
      in->Close();
    } catch (const rt::IOException&) {
      if (in) in->Close();
      MsgBox("Open file Failed!");
    } catch (const rt::OutOfBoundsException&) {
      if (in) in->Close();
      MsgBox("Load file failed! Invalid or corrupted file!");
    }
    Lbl_FileName().SetText(sign::kFileNameLineEmpty + file->NativePath());
  }
  flag_saved = true;
  return true;
}

std::vector<String> Main::ParseText(const String& line) { return files::ParseText(line); }

// The text is emptied first, so that the limit the effect and font handlers apply on the way
// cuts nothing; the file's text goes in after the popups and is never cut.
void Main::GiveValue(const std::vector<String>& fields, int row) {
  using files::Field;
  Txt_Msg(row).SetText("");
  ComboBox_DispEff(row).SetListIndex(files::EffectListIndex(Field(fields, 5)));
  ComboBox_DispTime(row).SetListIndex(files::TimeListIndex(Field(fields, 2)));
  ComboBox_ScrollSpd(row).SetListIndex(files::SpeedListIndex(Field(fields, 3)));
  ComboBox_FontSize(row).SetListIndex(files::FontListIndex(Field(fields, 4)));
  Txt_Msg(row).SetText(Field(fields, 6));
  Chk_Msg(row).SetState(files::EnabledState(Field(fields, 7)));
}
