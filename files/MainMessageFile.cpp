/*
 * Holds the steps that the main window's save, open and close-time save share: the file type, the
 * serial re-open, the test for row text, the eight row lines, the save dialog with its write, and
 * the failure box. SaveRowsWhereAsked is the one place that sets flag_saved, and it does so only
 * after SaveLinesSafely has returned. Each IOException or bad_alloc it catches ends in
 * TellFailure, which falls back to standard error when even a message box cannot be made.
 */
#include "files/MainMessageFile.h"

#include <new>

#include "app/Main.h"
#include "files/MessageLine.h"
#include "files/SafeSave.h"
#include "gui/Dialogs.h"
#include "gui/FileDialogs.h"
#include "io/SpecialFolder.h"
#include "link/LinkRules.h"
#include "runtime/Exceptions.h"
#include "runtime/Runtime.h"
#include "sign/MainRows.h"

namespace files {

io::FileType MessageFileType() {
  io::FileType type;
  type.SetName("QMX Files");
  type.SetMacType("qmx");
  type.SetExtensions("qmx");
  return type;
}

void ReopenSerialPort(Main& window) {
  Serial& port = window.Serial1();
  port.SetSerialPort(
      System::SerialPort(remotelink::SerialDeviceName(window.TextField_Com().Text())));
  port.Open();
}

bool AnyRowHasText(Main& window) {
  for (const sign::MessageRow& row : sign::ReadMessageRows(window))
    if (Len(row.text) != 0) return true;
  return false;
}

std::vector<String> RowLines(Main& window) {
  const sign::MessageRows rows = sign::ReadMessageRows(window);
  std::vector<String> lines;
  // Lines count rows from 1, so rows[0] becomes the line that starts "1|".
  for (int i = 0; i < kRowCount; ++i) lines.push_back(MessageLine(i + 1, rows[size_t(i)]));
  return lines;
}

namespace {

rt::Ref<rt::FolderItem> AskWhereToSave() {
  SaveAsDialog dialog;
  dialog.SetInitialDirectory(io::SpecialFolder::Documents());
  dialog.SetPromptText("Save As .qmx File");
  dialog.SetSuggestedFileName("");
  dialog.SetTitle("Save");
  dialog.SetFilter(MessageFileType().Text());
  return dialog.ShowModal();
}

}  // namespace

bool SaveRowsWhereAsked(Main& window) {
  try {
    rt::Ref<rt::FolderItem> file = AskWhereToSave();
    if (!file) return false;
    SaveLinesSafely(file, RowLines(window));
    // Reached only when the write raised nothing, so a failed or cut-short save never marks the
    // set saved.
    window.flag_saved = true;
    return true;
  } catch (const rt::IOException&) {
  } catch (const std::bad_alloc&) {
  }
  // Told only once the handler has let go of what it held, which a box may need.
  TellFailure(kSaveFailed);
  return false;
}

void TellFailure(const char* text) {
  try {
    MsgBox(text);
  } catch (const std::bad_alloc&) {
    rt::WriteStandardError(text);
    rt::WriteStandardError("\n");
  }
}

}  // namespace files
