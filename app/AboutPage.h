// The About window: logo, name, version, copyright, description and two web links.
#pragma once

#include "gui/Canvas.h"
#include "gui/Label.h"
#include "gui/PushButton.h"
#include "gui/Window.h"

class AboutPage : public Window {
 public:
  AboutPage();

  // The single instance: the open About window, or a new one built now.
  static AboutPage& Instance();

  static constexpr const char* kProductLink = "https://www.tarrowick.example/promotionalsign";
  static constexpr const char* kCompanyLink = "https://www.tarrowick.example/";

  void Layout();
  void CreateControls();
  void _CreateControls0();

  Label& Lbl_Version();
  Label& Lbl_CompanyName();
  Label& Lbl_CopyRight();
  PushButton& PushButton_Ok();
  Label& Lbl_SWName();
  Canvas& Canvas1();
  Label& Label_Description_1();
  Label& Label_ProductLink();
  Label& Label_CompanyLink();
  Label& Label_Descriptiion_2();

  void Lbl_Version_Open(Label& sender);
  void PushButton_Ok_Action(PushButton& sender);
  void Label_ProductLink_MouseEnter(Label& sender);
  bool Label_ProductLink_MouseDown(Label& sender, int x, int y);
  void Label_ProductLink_MouseExit(Label& sender);
  void Label_CompanyLink_MouseEnter(Label& sender);
  bool Label_CompanyLink_MouseDown(Label& sender, int x, int y);
  void Label_CompanyLink_MouseExit(Label& sender);
};
