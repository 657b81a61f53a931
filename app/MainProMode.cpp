// Pro mode: the hidden File menu item that shows the manual port controls and the two
// pro-mode check boxes, and those check boxes' own handlers.
#include "app/Main.h"

bool Main::_FileProMode_Action() {
  rt::Ref<MenuItem> item = FileProMode();
  const bool on = !item->Checked();
  item->SetChecked(on);
  GroupBox_COM().SetVisible(on);
  Chk_Customize().SetVisible(on);
  Chk_Debug().SetVisible(on);
  if (!on) {
    Chk_Customize().SetState(0);
    Chk_Debug().SetState(0);
  }
  return false;
}

// The pro-mode check boxes carry no behaviour: turning pro mode off clears them, and nothing
// reads them.
void Main::Chk_Debug_Action(CheckBox&) {}
void Main::Chk_Customize_Action(CheckBox&) {}
