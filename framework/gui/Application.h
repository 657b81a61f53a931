// The application object, the menu bar it shares with its windows, and quitting.
#pragma once

#include "gui/MenuItem.h"
#include "runtime/Object.h"
#include "runtime/Strings.h"

class MenuBar;

class Application : public rt::Object {
 public:
  std::string ClassName() const override { return "Application"; }

  // When true, the application quits once its last window has closed.
  bool AutoQuit() const { return autoQuit_; }
  void SetAutoQuit(bool q) { autoQuit_ = q; }
  // The program's version, "1.0.0".
  String ShortVersion() const;
  // The application's menu bar.  Its items that act by themselves (Quit) take their shortcuts
  // in every window of the program, whichever is in front.
  rt::Ref<MenuBar> GetMenuBar() const;
  void SetMenuBar(rt::Ref<MenuBar> bar);

 private:
  bool autoQuit_ = false;
  rt::Ref<MenuBar> menuBar_;
};

// Closes every window (each may refuse through CancelClose) and ends the event loop with the
// given exit status.
void Quit(int status = 0);
