// The real save and open dialogs that answer the dialog seam when no test does.
#include "gui/detail/QtFileDialog.h"

#include <QFileDialog>

#include "gui/detail/Convert.h"
#include "gui/detail/DialogOwner.h"
#include "gui/detail/MemoryHeadroom.h"

namespace fw {

DialogAnswer RunFileDialog(const DialogRequest& r) {
  RequireHeadroom(kFileDialogHeadroom);
  // Qt's own dialog has no place for a prompt; the title bar carries it when there is no title.
  const String& caption = r.title.empty() ? r.text : r.title;
  // On the heap, as a message box: its window may go while it waits.
  auto* dialog = new QFileDialog(DialogParent(r), Q(caption), Q(r.initialFolder), Q(r.filter));
  if (r.kind == DialogRequest::Kind::SaveFile) {
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!r.title.empty() && !r.text.empty()) dialog->setLabelText(QFileDialog::FileName, Q(r.text));
    if (!r.defaultSuffix.empty()) dialog->setDefaultSuffix(Q(r.defaultSuffix));
    if (!r.suggestedName.empty()) dialog->selectFile(Q(r.suggestedName));
  } else {
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
  }
  DialogAnswer a;
  ExecWatched(dialog, [&](int result) {
    if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
      a.path = S(dialog->selectedFiles().first());
  });
  return a;
}

}  // namespace fw
