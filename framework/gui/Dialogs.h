// Modal dialogs.  Every message box and file dialog goes through one seam: in the program the
// seam shows the real dialog; a test installs a handler that answers in code.
#pragma once

#include <functional>
#include <string>

#include "runtime/Strings.h"

class Window;

struct DialogRequest {
  enum class Kind { Message, SaveFile, OpenFile };
  Kind kind = Kind::Message;
  String text;           // message text, or the file dialog's prompt
  String title;          // window title
  int buttons = 0;       // MsgBox button and icon code
  String initialFolder;  // file dialogs: folder to start in
  String suggestedName;  // save dialog: proposed file name
  String filter;         // file dialogs: name filter, e.g. "QMX Files (*.qmx)"
  String defaultSuffix;  // save dialog: added to a name typed without an extension
  // The window that asked: the dialog is centred on it and belongs to it.  RunDialog fills it
  // in when it is empty (Nil only while no window is open).
  ::Window* owner = nullptr;
};

struct DialogAnswer {
  int button = 1;  // MsgBox result code
  String path;     // file dialogs: the chosen path, empty when cancelled
};

using DialogHandler = std::function<DialogAnswer(const DialogRequest&)>;

// Installs a handler in place of the real dialogs; an empty handler restores them.
void SetDialogHandler(DialogHandler handler);
DialogAnswer RunDialog(const DialogRequest& request);

// MsgBox button codes (add one icon code) and results.
enum MsgBoxButtons { kMsgOK = 0, kMsgOKCancel = 1, kMsgYesNoCancel = 3, kMsgYesNo = 4 };
enum MsgBoxIcons {
  kMsgIconStop = 16,
  kMsgIconQuestion = 32,
  kMsgIconCaution = 48,
  kMsgIconNote = 64
};
// A box dismissed by Esc or its close button answers as its Cancel button would; a box without
// one answers OK when it has only OK, and Cancel otherwise (a Yes/No question is not answered
// No by stepping back from it).
enum MsgBoxResult { kMsgResultOK = 1, kMsgResultCancel = 2, kMsgResultYes = 6, kMsgResultNo = 7 };

// Shows a message box and returns the button the user chose.
int MsgBox(const String& text, int buttons = 0, const String& title = "");
