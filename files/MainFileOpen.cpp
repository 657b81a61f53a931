// File > Open: a message file's first eight lines into the eight rows, one row per line.  A
// short line stops the writing of rows where it is.  The set counts as saved only while its rows
// are those of a file: a read that changes no row keeps the state it found, one that changes
// rows and stops part-way leaves the set unsaved.
#include <new>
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

const char* const kCorrupted = "Load file failed! Invalid or corrupted file!";

// The eight lines are read before any row changes, so that a line too long for a message file,
// or holding a text too long to be saved and opened again, leaves every row as it was.  A file
// that cannot be read still gives its rows up to the line that failed.  Returns the failure to
// tell, or nullptr.
const char* ReadLines(const rt::Ref<rt::FolderItem>& file, std::vector<String>& lines) {
  rt::Ref<io::TextInputStream> in;
  try {
    in = io::TextInputStream::Open(file);
    while (lines.size() < size_t(files::kRowCount)) {
      std::optional<String> line = in->ReadLineWithin(files::kMaxLineBytes);
      if (!line || !files::LineTextFitsWhenSaved(*line)) {
        lines.clear();
        in->Close();
        return kCorrupted;
      }
      lines.push_back(std::move(*line));
    }
    in->Close();
    return nullptr;
  } catch (const rt::IOException&) {
    if (in) in->Close();
  } catch (const std::bad_alloc&) {
    // Nothing of a read cut short by memory goes into the rows, which keeps what is left free.
    if (in) in->Close();
    std::vector<String>().swap(lines);
  }
  return files::kOpenFailed;
}

}  // namespace

bool Main::_FileOpen_Action() {
  const bool wasSaved = flag_saved;
  int rowsChanged = 0;
  bool readWhole = false;
  try {
    rt::Ref<rt::FolderItem> file = GetOpenFolderItem(files::MessageFileType().Text());
    if (file && file->Exists()) {
      std::vector<String> lines;
      const char* failure = ReadLines(file, lines);
      try {
        for (const String& line : lines) {
          const std::vector<String> fields = ParseText(line);
          ++rowsChanged;  // from its first step on, GiveValue has changed the row
          GiveValue(fields, rowsChanged - 1);
        }
        readWhole = !failure;
      } catch (const rt::OutOfBoundsException&) {
        failure = kCorrupted;
      } catch (const std::bad_alloc&) {
        failure = files::kOpenFailed;
      }
      std::vector<String>().swap(lines);
      if (failure) files::TellFailure(failure);
      Lbl_FileName().SetText(sign::kFileNameLineEmpty + file->NativePath());
    }
  } catch (const std::bad_alloc&) {
    // Out of memory in the dialog or on the file-name line: the open fails as one that cannot
    // read does.
    files::TellFailure(files::kOpenFailed);
  }
  flag_saved = readWhole || (rowsChanged == 0 && wasSaved);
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
