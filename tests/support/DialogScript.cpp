/*
 * Answers the program's dialogs from a script: the constructor installs a handler that passes
 * every request to Answer, and the destructor clears it. Answer records each request before
 * anything else, so Messages and Count also see refused and unscripted dialogs. Each dialog then
 * takes at most one scripted button or path.
 */
#include "DialogScript.h"

#include <gtest/gtest.h>

DialogScript::DialogScript() { Install(); }

DialogScript::~DialogScript() { ShowRealDialogs(); }

void DialogScript::Install() {
  SetDialogHandler([this](const DialogRequest& r) { return Answer(r); });
}

void DialogScript::ShowRealDialogs() { SetDialogHandler({}); }

DialogAnswer DialogScript::Answer(const DialogRequest& r) {
  requests.push_back(r);
  DialogAnswer a;
  // refuseAll is checked before the kind, so it wins over any scripted buttons or paths, and those
  // stay unconsumed.
  if (refuseAll) {
    // A dialog here is a fault, and must not hang the test.
    ADD_FAILURE() << "unexpected dialog: " << r.text;
    a.button = kMsgResultCancel;
  } else if (r.kind == DialogRequest::Kind::Message) {
    a.button = otherButton;
    if (!buttons.empty()) {
      a.button = buttons.front();
      buttons.pop_front();
    }
  } else if (!paths.empty()) {
    a.path = paths.front();
    paths.pop_front();
  } else {
    EXPECT_TRUE(cancelOtherFileDialogs) << "unexpected file dialog";
  }
  return a;
}

std::vector<String> DialogScript::Messages() const {
  std::vector<String> out;
  for (const auto& r : requests)
    if (r.kind == DialogRequest::Kind::Message) out.push_back(r.text);
  return out;
}

int DialogScript::Count(DialogRequest::Kind kind) const {
  int n = 0;
  for (const auto& r : requests) n += r.kind == kind;
  return n;
}
