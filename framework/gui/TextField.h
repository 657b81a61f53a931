// A one-line text field.  Its KeyDown handler sees every key first and may swallow it.
// LimitText and the mask ">" act on everything the user enters (typing, Paste, an input
// method, the field's own editing keys), never on text set in code, whatever its length.
#pragma once

#include "gui/Control.h"
#include "runtime/Color.h"

class TextField : public RectControl {
 public:
  explicit TextField(int index = -1);

  String Text() const;
  // Sets the text as it is: neither the limit nor the mask changes it.
  void SetText(const String& t);
  String SelText() const;
  // Replaces the selection (or inserts at the caret) with t.
  void SetSelText(const String& t);
  int SelStart() const;
  int SelLength() const;
  void SetSelStart(int s);
  void SetSelLength(int l);
  void SelectAll();
  int LimitText() const { return limit_; }
  void SetLimitText(int limit) { limit_ = limit; }
  const String& Mask() const { return mask_; }
  void SetMask(const String& m) { mask_ = m; }
  Color BackColor() const { return backColor_; }
  void SetBackColor(Color c);
  bool ReadOnly() const;
  void SetReadOnly(bool r);
  // 0 default (left), 1 left, 2 centre, 3 right.
  void SetAlignment(int a);
  bool AcceptTabs() const { return acceptTabs_; }
  void SetAcceptTabs(bool a) { acceptTabs_ = a; }
  bool HasFocus() const;
  void SetFocus();

  // Whether an edit changed the text since it was last set with SetText or ClearEdited was
  // called: typing, the field's own key actions (Backspace, Delete), Paste, Cut or SetSelText.
  bool Edited() const;
  void ClearEdited();

  // Clipboard operations on the selection.  Paste is the user's input: it meets the mask and
  // the limit, as typing does.
  void Copy();
  void Cut();
  void Paste();

  // The key as text: a typed character, a key of runtime/KeyCodes.h as its control character, or
  // the name of any other key that gives no character ("F1").  Every press and release but
  // that of a modifier or lock key alone.  Returning true swallows the key.
  std::function<bool(TextField&, const String& key)> KeyDown;
  std::function<void(TextField&, const String& key)> KeyUp;
  std::function<void(TextField&)> TextChange;

  // Text the user enters (typed, pasted or composed): the mask and the limit apply here, and
  // control characters never enter.
  void EnterText(const String& entered);
  // The Tab key in a field that accepts tabs: the one control character that enters.
  void EnterTab();

 private:
  void Insert(String t);
  String Masked(const String& text) const;

  int limit_ = 0;
  String mask_;
  Color backColor_ = 0xFFFFFF;
  bool acceptTabs_ = false;
};
