/*
 * Builds and runs the About window. The constructor hooks the window's Layout and CreateControls
 * events to the methods here. Layout fixes the frame and size. The control step adds each label,
 * the logo canvas and the OK button, finds each again by name and wires its handlers. The version
 * label gets its text only when its Open event fires, and each web-link label underlines under the
 * pointer and, when pressed, opens its address and closes the window.
 */
#include "app/AboutPage.h"

#include "app/App.h"
#include "app/Resources.h"
#include "gui/ShowURL.h"

namespace {

// Adds a new control of type C under the given name, then finds it again by that name. The caller
// thus gets the registered control, checked by NotNil and already placed at the given bounds.
template <class C>
C& Add(AboutPage& w, const char* name, int left, int top, int width, int height) {
  w._AddControl(std::make_unique<C>(), name);
  C& c = NotNil<C>(w._ControlByName(name));
  c.SetBounds(left, top, width, height);
  return c;
}

// Pointing at a link underlines it and shows the pointing hand; leaving undoes both.
void Hover(Label& link, bool inside) {
  link.SetUnderline(inside);
  link.SetMouseCursor(inside ? Cursors::FingerPointer : Cursors::StandardPointer);
}

}  // namespace

// The window is registered as "AboutPage.AboutPage", the name Instance() looks up. The two hooks
// call Layout() and CreateControls() when the framework raises those events.
AboutPage::AboutPage() : Window("AboutPage.AboutPage") {
  events.Layout = [this] { Layout(); };
  events.CreateControls = [this] { CreateControls(); };
}

// Reuses the window already known under "AboutPage.AboutPage" when that lookup yields an
// AboutPage, and otherwise builds one through Window::Construct. Repeated calls while the window
// is open therefore return the same window.
AboutPage& AboutPage::Instance() {
  if (auto* w = dynamic_cast<AboutPage*>(Window::_GetImplicitWindow("AboutPage.AboutPage")))
    return *w;
  return Window::Construct(std::make_unique<AboutPage>());
}

void AboutPage::Layout() {
  // The minimum and maximum both equal the 540 by 400 size and resizing is off, so the window
  // keeps exactly this size.
  SetWidth(540);
  SetHeight(400);
  SetMinWidth(540);
  SetMinHeight(400);
  SetMaxWidth(540);
  SetMaxHeight(400);
  SetTitle("About");
  SetFrame(3);
  // With the close, minimise, maximise and full-screen buttons all off, the ways to close the
  // window in the code here are PushButton_Ok's Close() and the two link handlers.
  SetCloseButton(false);
  SetResizeable(false);
  SetMaximizeButton(false);
  SetMinimizeButton(false);
  SetFullScreenButton(false);
  SetPlacement(1);
  SetVisible(true);
  SetLiveResize(false);
  SetFullScreen(false);
  SetComposite(false);
  SetMenuBarVisible(true);
  SetHasBackColor(false);
}

void AboutPage::CreateControls() { _CreateControls0(); }

void AboutPage::_CreateControls0() {
  AboutPage& w = *this;
  Label& version = Add<Label>(w, "Lbl_Version", 170, 145, 345, 20);
  // Left empty here; Lbl_Version_Open fills it with the version when the label's Open event fires.
  version.SetText("");
  // The hook receives a Control, and the cast back to Label holds because this lambda is attached
  // only to this label.
  version.Open = [&w](Control& c) { w.Lbl_Version_Open(static_cast<Label&>(c)); };

  Add<Label>(w, "Lbl_CompanyName", 170, 165, 345, 20).SetText("Company Name: Tarrowick");
  Add<Label>(w, "Lbl_CopyRight", 170, 185, 345, 20)
      .SetText("Copyright 2026 Tarrowick. All rights reserved.");

  PushButton& ok = Add<PushButton>(w, "PushButton_Ok", 440, 370, 80, 20);
  ok.SetCaption("OK");
  // OK is the cancel button and not the default one; its Action closes the window.
  ok.SetCancel(true);
  ok.SetDefault(false);
  ok.Action = [&w](PushButton& b) { w.PushButton_Ok_Action(b); };

  Add<Label>(w, "Lbl_SWName", 170, 125, 345, 20).SetText("Software Name: Tarrowick Display Editor");

  // The logo canvas is added without the Add helper, so its backdrop and its 500 by 124 bounds at
  // the top of the window are set by hand after lookup.
  w._AddControl(std::make_unique<Canvas>(), "Canvas1");
  Canvas& logo = NotNil<Canvas>(w._ControlByName("Canvas1"));
  logo.SetBackdrop(ZQ_Logo_sm());
  logo.SetBounds(20, 14, 500, 124);

  Label& description = Add<Label>(w, "Label_Description_1", 20, 215, 500, 70);
  description.SetMultiline(true);
  // The \r characters break the multiline label into lines, and the text ends with a break leading
  // to the product link. That link sits at top 285, exactly where this 70-high label starting at
  // 215 ends (215 + 70 = 285).
  description.SetText(
      "Description: This software is for the configuration of messages displayed on the "
      "Tarrowick Stellix Promotional Sign.\r\rFor more information about Tarrowick Stellix "
      "promotional sign, please visit:\r");

  Label& product = Add<Label>(w, "Label_ProductLink", 20, 285, 290, 20);
  // The label shows the same kProductLink address that its MouseDown opens, so the shown text and
  // the target cannot differ.
  product.SetText(kProductLink);
  product.SetTextColor(0x0000FF);
  product.MouseEnter = [&w](RectControl& c) {
    w.Label_ProductLink_MouseEnter(static_cast<Label&>(c));
  };
  // The hook passes back the handler's bool, and both link handlers return false.
  product.MouseDown = [&w](RectControl& c, int x, int y) {
    return w.Label_ProductLink_MouseDown(static_cast<Label&>(c), x, y);
  };
  product.MouseExit = [&w](RectControl& c) {
    w.Label_ProductLink_MouseExit(static_cast<Label&>(c));
  };

  Label& company = Add<Label>(w, "Label_CompanyLink", 20, 330, 290, 20);
  company.SetText(kCompanyLink);
  company.SetTextColor(0x0000FF);
  company.MouseEnter = [&w](RectControl& c) {
    w.Label_CompanyLink_MouseEnter(static_cast<Label&>(c));
  };
  company.MouseDown = [&w](RectControl& c, int x, int y) {
    return w.Label_CompanyLink_MouseDown(static_cast<Label&>(c), x, y);
  };
  company.MouseExit = [&w](RectControl& c) {
    w.Label_CompanyLink_MouseExit(static_cast<Label&>(c));
  };

  // Placed at top 310, between the product link at 285 and the company link at 330, so it
  // introduces the company link.
  Add<Label>(w, "Label_Descriptiion_2", 20, 310, 500, 20)
      .SetText("For more information about Tarrowick, please visit:");
}

// Each accessor looks its control up by name on every call, and a name with no control fails in
// NotNil.
Label& AboutPage::Lbl_Version() { return NotNil<Label>(_ControlByName("Lbl_Version")); }
Label& AboutPage::Lbl_CompanyName() { return NotNil<Label>(_ControlByName("Lbl_CompanyName")); }
Label& AboutPage::Lbl_CopyRight() { return NotNil<Label>(_ControlByName("Lbl_CopyRight")); }
PushButton& AboutPage::PushButton_Ok() {
  return NotNil<PushButton>(_ControlByName("PushButton_Ok"));
}
Label& AboutPage::Lbl_SWName() { return NotNil<Label>(_ControlByName("Lbl_SWName")); }
Canvas& AboutPage::Canvas1() { return NotNil<Canvas>(_ControlByName("Canvas1")); }
Label& AboutPage::Label_Description_1() {
  return NotNil<Label>(_ControlByName("Label_Description_1"));
}
Label& AboutPage::Label_ProductLink() { return NotNil<Label>(_ControlByName("Label_ProductLink")); }
Label& AboutPage::Label_CompanyLink() { return NotNil<Label>(_ControlByName("Label_CompanyLink")); }
Label& AboutPage::Label_Descriptiion_2() {
  return NotNil<Label>(_ControlByName("Label_Descriptiion_2"));
}

void AboutPage::Lbl_Version_Open(Label& sender) {
  // App::Instance() throws IllegalCastException when the application object is not an App.
  sender.SetText("Version: " + App::Instance()->ShortVersion());
}

void AboutPage::PushButton_Ok_Action(PushButton&) { Close(); }

void AboutPage::Label_ProductLink_MouseEnter(Label& sender) { Hover(sender, true); }
void AboutPage::Label_ProductLink_MouseExit(Label& sender) { Hover(sender, false); }
void AboutPage::Label_CompanyLink_MouseEnter(Label& sender) { Hover(sender, true); }
void AboutPage::Label_CompanyLink_MouseExit(Label& sender) { Hover(sender, false); }

// Opens the product address, then closes the About window found through Instance(), which is this
// window while it is open.
bool AboutPage::Label_ProductLink_MouseDown(Label&, int, int) {
  ShowURL(kProductLink);
  AboutPage::Instance().Close();
  return false;
}

bool AboutPage::Label_CompanyLink_MouseDown(Label&, int, int) {
  ShowURL(kCompanyLink);
  AboutPage::Instance().Close();
  return false;
}
