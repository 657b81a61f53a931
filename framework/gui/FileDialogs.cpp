// The real file dialogs behind the dialog seam.
#include <QFileDialog>

#include "gui/Dialogs.h"
#include "gui/detail/Convert.h"

namespace fw {

DialogAnswer RunFileDialog(const DialogRequest& r) {
  QFileDialog dialog(nullptr, Q(r.text), Q(r.initialFolder), Q(r.filter));
  if (r.kind == DialogRequest::Kind::SaveFile) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!r.defaultSuffix.empty()) dialog.setDefaultSuffix(Q(r.defaultSuffix));
    if (!r.suggestedName.empty()) dialog.selectFile(Q(r.suggestedName));
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  DialogAnswer a;
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    a.path = S(dialog.selectedFiles().first());
  return a;
}

}  // namespace fw
