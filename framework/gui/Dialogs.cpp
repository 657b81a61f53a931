/*
 * Routes every dialog through one process-wide handler and falls back to the Qt message box or
 * file dialog when none is installed.
 */
#include "gui/Dialogs.h"

#include "gui/detail/DialogOwner.h"
#include "gui/detail/QtFileDialog.h"
#include "gui/detail/QtMessageBox.h"

namespace {

// A function-local static, so it exists before the first install or call.
DialogHandler& Handler() {
  static DialogHandler h;
  return h;
}

}  // namespace

void SetDialogHandler(DialogHandler handler) { Handler() = std::move(handler); }

DialogAnswer RunDialog(const DialogRequest& request) {
  // Works on a copy, so the owner is filled in without changing the caller's request.
  DialogRequest r = request;
  if (!r.owner) r.owner = fw::AskingWindow();
  if (Handler()) return Handler()(r);
  if (r.kind == DialogRequest::Kind::Message) return fw::ShowMessageBox(r);
  return fw::RunFileDialog(r);
}

int MsgBox(const String& text, int buttons, const String& title) {
  DialogRequest r;
  r.kind = DialogRequest::Kind::Message;
  r.text = text;
  r.buttons = buttons;
  r.title = title;
  return RunDialog(r).button;
}
