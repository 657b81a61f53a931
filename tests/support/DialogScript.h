// The program's dialogs answered in code while a script lives: every request is recorded,
// message boxes take the scripted buttons in turn and file dialogs the scripted paths.
#pragma once

#include <deque>
#include <vector>

#include "gui/Dialogs.h"

class DialogScript {
 public:
  DialogScript();   // installs the script
  ~DialogScript();  // the real dialogs again
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  std::deque<int> buttons;  // then `otherButton`
  int otherButton = kMsgResultOK;
  std::deque<String> paths;             // "" cancels
  bool cancelOtherFileDialogs = false;  // otherwise a file dialog beyond `paths` is a failure
  bool refuseAll = false;               // every dialog is a failure, answered Cancel

  std::vector<DialogRequest> requests;

  // The real dialogs for a while, then the script again.
  static void ShowRealDialogs();
  void Install();

  // The texts of the message boxes shown, in order.
  std::vector<String> Messages() const;
  int Count(DialogRequest::Kind kind) const;

 private:
  DialogAnswer Answer(const DialogRequest& request);
};
