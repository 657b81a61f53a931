// The main window's own events, the registration of its menu handlers, About, the Exit
// button and the menu-item accessors.
#include "app/AboutPage.h"
#include "app/App.h"
#include "app/Main.h"
#include "gui/Application.h"
#include "link/DetectionRules.h"
#include "link/MyMacUSBNotificationKWX.h"
#include "sign/MainRowPopups.h"
#include "sign/MessageRow.h"

void Main::AddMenuHandlers(Window& window) {
  auto* main = dynamic_cast<Main*>(&window);
  if (!main) throw rt::IllegalCastException();
  Main& w = *main;
  w._AddMenuHandler("About", [&w] { return w._About_Action(); });
  w._AddMenuHandler("FileOpen", [&w] { return w._FileOpen_Action(); });
  w._AddMenuHandler("FileProMode", [&w] { return w._FileProMode_Action(); });
  w._AddMenuHandler("FileSave", [&w] { return w._FileSave_Action(); });
}

void Main::Event_Open() {
  // The adapters already attached are reported while the object is made, so the detection
  // handlers may run before the steps below.
  UsbNotification =
      MyMacUSBNotificationKWX::New(remotelink::kAdapterVendor, remotelink::kAdapterProduct);
  USBnotificationTimer().SetMode(Timer::ModeSingle);
  for (int i = 0; i < sign::kRowCount; ++i) sign::EnableTimingPopups(*this, i);
  App::Instance()->SetAutoQuit(true);
}

bool Main::_About_Action() {
  AboutPage::Instance().ShowModalWithin(*this);
  return false;
}

void Main::Btn_Exit_Action(PushButton&) { Quit(0); }

rt::Ref<MenuItem> Main::MenuEntry(const char* name) {
  rt::Ref<MenuBar> bar = GetMenuBar();
  return bar->FindItem(name);
}

rt::Ref<MenuItem> Main::HelpMenu() { return MenuEntry("HelpMenu"); }
rt::Ref<MenuItem> Main::About() { return MenuEntry("About"); }
rt::Ref<MenuItem> Main::EditMenu() { return MenuEntry("EditMenu"); }
rt::Ref<MenuItem> Main::EditSelectAll() { return MenuEntry("EditSelectAll"); }
rt::Ref<MenuItem> Main::FileMenu() { return MenuEntry("FileMenu"); }
rt::Ref<QuitMenuItem> Main::FileQuit() { return rt::Cast<QuitMenuItem>(MenuEntry("FileQuit")); }
rt::Ref<MenuItem> Main::FileProMode() { return MenuEntry("FileProMode"); }
rt::Ref<MenuItem> Main::FileSave() { return MenuEntry("FileSave"); }
rt::Ref<MenuItem> Main::FileOpen() { return MenuEntry("FileOpen"); }
