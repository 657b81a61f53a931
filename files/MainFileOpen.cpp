// File > Open: a message file's first eight lines into the eight rows, one row per line.  A
// short line stops the writing of rows where it is.
#include <optional>

#include "app/Main.h"
#include "files/MainMessageFile.h"
#include "files/MessageLine.h"
#include "gui/Dialogs.h"
#include "gui/FileDialogs.h"
#include "io/TextInputStream.h"
#include "runtime/Exceptions.h"
#include "sign/FileNameLine.h"

namespace {

const char* const kOpenFailed = "Open file Failed!";
const char* const kCorrupted = "Load file failed! Invalid or corrupted file!";

}  // namespace

bool Main::_FileOpen_Action() {
  rt::Ref<rt::FolderItem> file = GetOpenFolderItem(files::MessageFileType().Text());
  if (file && file->Exists()) {
    // The eight lines are read before any row changes, so that a line too long for a message
    // file, or holding a text too long to be saved and opened again, leaves every row as it was.  A
    // file that cannot be read still gives its rows up to the line that failed.
    std::vector<String> lines;
    const char* failure = nullptr;
    rt::Ref<io::TextInputStream> in;
    try {
      in = io::TextInputStream::Open(file);
      while (lines.size() < size_t(files::kRowCount)) {
        std::optional<String> line = in->ReadLineWithin(files::kMaxLineBytes);
        if (!line || !files::LineTextFitsWhenSaved(*line)) {
          lines.clear();
          failure = kCorrupted;
          break;
        }
        lines.push_back(std::move(*line));
      }
      in->Close();
    } catch (const rt::IOException&) {
      if (in) in->Close();
      failure = kOpenFailed;
    }
    try {
      for (size_t i = 0; i < lines.size(); ++i) GiveValue(ParseText(lines[i]), int(i));
      if (failure) MsgBox(failure);
    } catch (const rt::OutOfBoundsException&) {
      MsgBox(kCorrupted);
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
