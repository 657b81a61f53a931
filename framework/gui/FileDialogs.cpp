// The file dialogs: the requests they put to the dialog seam, and the real QFileDialog that
// answers them when no test does.
#include "gui/FileDialogs.h"

#include <QFileDialog>
#include <QPointer>

#include "gui/Dialogs.h"
#include "gui/detail/Convert.h"

namespace fw {

QWidget* DialogParent(const DialogRequest& request);
void PrepareDialog(QWidget& dialog);

DialogAnswer RunFileDialog(const DialogRequest& r) {
  // Qt's own dialog has no place for a prompt; the title bar carries it when there is no title.
  const String& caption = r.title.empty() ? r.text : r.title;
  // On the heap and watched, as a message box: its window may go while it waits.
  QPointer<QFileDialog> dialog =
      new QFileDialog(DialogParent(r), Q(caption), Q(r.initialFolder), Q(r.filter));
  PrepareDialog(*dialog);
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
  const bool accepted = dialog->exec() == QDialog::Accepted;
  if (dialog && accepted && !dialog->selectedFiles().isEmpty())
    a.path = S(dialog->selectedFiles().first());
  delete dialog;
  return a;
}

}  // namespace fw

String FilterDefaultExtension(const String& filter) {
  size_t at = filter.find("*.");
  if (at == String::npos) return {};
  size_t start = at + 2;
  size_t end = filter.find_first_of(" ;)", start);
  String ext = filter.substr(start, end == String::npos ? String::npos : end - start);
  return ext.find_first_of("*?[") == String::npos ? ext : String();
}

rt::Ref<rt::FolderItem> SaveAsDialog::ShowModal() {
  DialogRequest r;
  r.kind = DialogRequest::Kind::SaveFile;
  r.title = title_;
  r.text = prompt_;
  r.suggestedName = suggestedName_;
  if (initialDirectory_) r.initialFolder = initialDirectory_->NativePath();
  r.filter = filter_;
  r.defaultSuffix = FilterDefaultExtension(filter_);
  DialogAnswer a = RunDialog(r);
  if (a.path.empty()) return nullptr;
  return rt::New<rt::FolderItem>(a.path);
}

rt::Ref<rt::FolderItem> GetOpenFolderItem(const String& filter) {
  DialogRequest r;
  r.kind = DialogRequest::Kind::OpenFile;
  r.filter = filter;
  DialogAnswer a = RunDialog(r);
  if (a.path.empty()) return nullptr;
  return rt::New<rt::FolderItem>(a.path);
}
