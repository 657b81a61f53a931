// The save and open dialogs of the program's language.  Both go through the dialog seam
// (gui/Dialogs.h), so a test answers them in code.
#pragma once

#include "runtime/FolderItem.h"
#include "runtime/Object.h"
#include "runtime/Strings.h"

// A dialog that asks where to save a file.  Make a new one for each save.
class SaveAsDialog {
 public:
  const String& Title() const { return title_; }
  void SetTitle(const String& title) { title_ = title; }
  const String& PromptText() const { return prompt_; }
  void SetPromptText(const String& prompt) { prompt_ = prompt; }
  const String& SuggestedFileName() const { return suggestedName_; }
  void SetSuggestedFileName(const String& name) { suggestedName_ = name; }
  const rt::Ref<rt::FolderItem>& InitialDirectory() const { return initialDirectory_; }
  void SetInitialDirectory(rt::Ref<rt::FolderItem> folder) {
    initialDirectory_ = std::move(folder);
  }
  // A file type's text form, "QMX Files (*.qmx)": the dialog lists only those files and adds
  // the first extension to a name typed without one.
  const String& Filter() const { return filter_; }
  void SetFilter(const String& filter) { filter_ = filter; }

  // Shows the dialog modally: the chosen file (it need not exist), or Nil when cancelled.
  rt::Ref<rt::FolderItem> ShowModal();

 private:
  String title_;
  String prompt_;
  String suggestedName_;
  rt::Ref<rt::FolderItem> initialDirectory_;
  String filter_;
};

// Asks for an existing file of the filter's types: the chosen file, or Nil when cancelled.
rt::Ref<rt::FolderItem> GetOpenFolderItem(const String& filter);

// The first extension a filter names ("qmx" for "QMX Files (*.qmx *.txt)"), "" for none.
String FilterDefaultExtension(const String& filter);
