// The file dialogs: the requests they put to the dialog seam.
#include "gui/FileDialogs.h"

#include "gui/Dialogs.h"

// Takes the text after the first "*." up to a space, semicolon or closing parenthesis. "QMX Files
// (*.qmx *.txt)" gives "qmx". "All (*.*)" gives "*", which holds a wildcard, so "" is returned.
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
  // The suffix comes from the filter, so a name typed without an extension gets the filter's first
  // one.
  r.defaultSuffix = FilterDefaultExtension(filter_);
  DialogAnswer a = RunDialog(r);
  // An empty path is the cancelled answer, so no FolderItem is made.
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
