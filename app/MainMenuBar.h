// The program's menu bar: File, Edit and Help.  One instance, shared by the application
// object and the main window.
#pragma once

#include "gui/MenuItem.h"

class MainMenuBar : public MenuBar {
 public:
  std::string ClassName() const override { return "MainMenuBar"; }

  // The single instance, created on first use.
  static rt::Ref<MainMenuBar> Instance();
  // Drops the single instance (the program's finalisers).
  static void ReleaseInstance();

  void Constructor();
  void FileMenu();
  void EditMenu();
  void HelpMenu();
};
