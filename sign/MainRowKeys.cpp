// The key handling of the main window's row text fields: the limit at every key, the keys
// refused and their messages, the Command shortcuts, the enable box after each key, and the
// unsaved mark of a keyboard edit.
#include "FileNameLine.h"
#include "KeyRules.h"
#include "RowLimit.h"
#include "StatusColors.h"
#include "app/Main.h"
#include "gui/Clipboard.h"
#include "gui/Dialogs.h"
#include "gui/Keyboard.h"
#include "runtime/KeyCodes.h"

int Main::TextFieldLenSelector(TextField& field, const String& effect, const String& font,
                               const String& key) {
  Lbl_ErrMsg().SetText("");
  const sign::RowLimit r = sign::RowTextLimit(effect, font, field.Text(), key);
  if (r.cut) {
    // The row no longer holds what was saved.
    field.SetText(r.text);
    flag_saved = false;
  }
  return r.limit;
}

bool Main::Txt_Msg_KeyDown(TextField& sender, const String& key) {
  const int i = sender.Index();
  Clipboard clipboard;
  sign::TakeDownFileName(Lbl_FileName());

  TextField& field = Txt_Msg(i);
  sign::KeyContext c;
  c.key = key;
  c.effect = ComboBox_DispEff(i).Text();
  c.font = ComboBox_FontSize(i).Text();
  field.SetLimitText(TextFieldLenSelector(field, c.effect, c.font, key));
  c.text = field.Text();
  c.limit = field.LimitText();
  c.commandHeld = Keyboard::OSKey();
  // The clipboard is read only for a paste: another program may own it, and asking costs.
  if (c.commandHeld && StrEqual(key, "v")) {
    c.clipboardHasText = clipboard.TextAvailable();
    if (c.clipboardHasText) c.clipboardText = clipboard.Text();
    clipboard.Close();
  }
  c.returnOrEnterDown = Keyboard::AsyncKeyDown(KeyCode::kReturnVirtualKey) ||
                        Keyboard::AsyncKeyDown(KeyCode::kKeypadEnterVirtualKey);

  const sign::KeyDecision d = sign::DecideKey(c);
  if (!d.message.empty()) {
    Lbl_ErrMsg().SetText(d.message);
    Lbl_ErrMsg().SetTextColor(sign::kRed);
  }
  switch (d.action) {
    case sign::KeyAction::Paste:
      if (d.clipboardText) {
        clipboard.SetText(*d.clipboardText);
        clipboard.Close();
      }
      field.Paste();
      break;
    case sign::KeyAction::Copy:
      field.Copy();
      break;
    case sign::KeyAction::Cut:
      field.Copy();
      field.SetSelText("");
      break;
    case sign::KeyAction::RefusePaste:
      MsgBox(sign::PasteRefusedText("\n"), sign::kPasteRefusedButtons, sign::kPasteRefusedTitle);
      break;
    case sign::KeyAction::None:
      break;
  }
  return d.swallow;
}

bool Main::Txt_Msg_MouseDown(TextField&, int, int) { return IsContextualClick(); }

void Main::Txt_Msg_KeyUp(TextField& sender, const String&) {
  const int i = sender.Index();
  Chk_Msg(i).SetState(Len(Txt_Msg(i).Text()) > 0 ? 1 : 0);
}

// A keyboard edit leaves something to save as soon as the text changes, not when its key goes
// up: the key may still be down when the window is closed or the rows are saved.  Text set in
// code is not an edit; the code that sets it knows whether the rows are saved.
void Main::Txt_Msg_TextChange(TextField& sender) {
  if (!sender.Edited()) return;
  flag_saved = false;
  sender.ClearEdited();
}
