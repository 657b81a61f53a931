// The preview window's construction: its design, its controls and their handlers.
#include "preview/PictureResources.h"
#include "preview/Preview.h"
#include "sign/StatusColors.h"

namespace {

// Hands a new control to the window under the given name and returns a reference to it; the
// accessors below look up this name, so the two must agree.
template <class C>
C& Add(Preview& w, const char* name) {
  return *w._AddControl(std::make_unique<C>(), name);
}

}  // namespace

// Only wires the window's Layout, CreateControls and Open events to the members; nothing is built
// here.
Preview::Preview() : Window("Preview.Preview") {
  events.Layout = [this] { Layout(); };
  events.CreateControls = [this] { CreateControls(); };
  events.Open = [this] { Event_Open(); };
}

// Looks up the window registered under the same name the constructor passes, and the dynamic_cast
// keeps a window of another type from being used; otherwise a new Preview goes to
// Window::Construct.
Preview& Preview::Instance() {
  if (auto* w = dynamic_cast<Preview*>(Window::_GetImplicitWindow("Preview.Preview"))) return *w;
  return Window::Construct(std::make_unique<Preview>());
}

// The minimum and maximum both equal the size, 605 x 390, which matches the backdrop, so the
// window cannot be resized.
void Preview::Layout() {
  SetBackdrop(sign_body_3());
  SetWidth(605);
  SetHeight(390);
  SetMinWidth(605);
  SetMinHeight(390);
  SetMaxWidth(605);
  SetMaxHeight(390);
  SetFrame(0);
  SetTitle("Preview Your Message");
  SetCloseButton(true);
  SetResizeable(false);
  SetMaximizeButton(false);
  SetMinimizeButton(false);
  SetFullScreenButton(false);
  SetComposite(false);
  SetMacProcID(0);
  SetPlacement(1);
  SetVisible(true);
  SetLiveResize(false);
  SetFullScreen(false);
  SetMenuBarVisible(true);
  SetHasBackColor(false);
}

void Preview::CreateControls() { _CreateControls0(); }

void Preview::_CreateControls0() {
  PushButton& startStop = Add<PushButton>(*this, "Btn_Start_Stop");
  startStop.SetBounds(80, 350, 80, 20);
  startStop.SetCaption("Start");
  startStop.SetEnabled(true);
  startStop.SetDefault(false);
  startStop.SetCancel(false);
  startStop.SetTabIndex(0);
  startStop.Action = [this](PushButton& b) { Btn_Start_Stop_Action(b); };

  PushButton& close = Add<PushButton>(*this, "Btn_Close");
  close.SetBounds(430, 350, 80, 20);
  close.SetCaption("Close");
  close.SetEnabled(true);
  close.SetDefault(false);
  close.SetCancel(false);
  close.SetTabIndex(1);
  close.Action = [this](PushButton& b) { Btn_Close_Action(b); };

  Timer& timer = Add<Timer>(*this, "Timer1");
  timer.SetMode(Timer::ModeOff);
  timer.SetPeriod(40);
  timer.Action = [this](Timer& t) { Timer1_Action(t); };

  using PaintHandler = void (Preview::*)(Canvas&, Graphics&);
  // Element n - 1 is the paint handler of canvas n, so the loop below gives Canvas3 the handler
  // that paints row 2.
  static constexpr PaintHandler kPaints[] = {&Preview::Canvas1_Paint, &Preview::Canvas2_Paint,
                                             &Preview::Canvas3_Paint, &Preview::Canvas4_Paint,
                                             &Preview::Canvas5_Paint, &Preview::Canvas6_Paint,
                                             &Preview::Canvas7_Paint, &Preview::Canvas8_Paint};
  for (int n = 1; n <= preview::kMessageCount; ++n) {
    Canvas& canvas = Add<Canvas>(*this, ("Canvas" + std::to_string(n)).c_str());
    // Every canvas shares the one kept background picture.
    canvas.SetBackdrop(background());
    // All eight canvases share these bounds and are stacked in the display area; only visibility
    // tells which one shows, and the timer keeps one visible at a time.
    canvas.SetBounds(20, 80, preview::kDisplayWidth, preview::kDisplayHeight);
    canvas.SetVisible(false);
    canvas.SetDoubleBuffer(true);
    canvas.SetEraseBackground(false);
    canvas.SetTransparent(true);
    canvas.SetAcceptFocus(false);
    canvas.SetAcceptTabs(false);
    canvas.SetUseFocusRing(false);
    // The member-function pointer is copied into the lambda, so each canvas keeps its own handler
    // after the loop ends.
    canvas.Paint = [this, paint = kPaints[n - 1]](Canvas& c, Graphics& g) { (this->*paint)(c, g); };
  }

  Label& error = Add<Label>(*this, "Lbl_PreviewError");
  error.SetBounds(80, 318, 430, 20);
  error.SetText("");
  error.SetTextAlign(2);
  error.SetTextColor(sign::kRed);
  error.SetMultiline(false);
  error.SetTransparent(true);
}

// Puts the start of a scroll at the right edge of the display area, with the picture at the top.
void Preview::Event_Open() {
  xpos = preview::kDisplayWidth;
  ypos = 0;
}

// Each accessor finds its control by the name given in _CreateControls0.
PushButton& Preview::Btn_Start_Stop() {
  return NotNil<PushButton>(_ControlByName("Btn_Start_Stop"));
}
PushButton& Preview::Btn_Close() { return NotNil<PushButton>(_ControlByName("Btn_Close")); }
Timer& Preview::Timer1() { return NotNil<Timer>(_ControlByName("Timer1")); }
Canvas& Preview::Canvas1() { return NotNil<Canvas>(_ControlByName("Canvas1")); }
Canvas& Preview::Canvas2() { return NotNil<Canvas>(_ControlByName("Canvas2")); }
Canvas& Preview::Canvas3() { return NotNil<Canvas>(_ControlByName("Canvas3")); }
Canvas& Preview::Canvas4() { return NotNil<Canvas>(_ControlByName("Canvas4")); }
Canvas& Preview::Canvas5() { return NotNil<Canvas>(_ControlByName("Canvas5")); }
Canvas& Preview::Canvas6() { return NotNil<Canvas>(_ControlByName("Canvas6")); }
Canvas& Preview::Canvas7() { return NotNil<Canvas>(_ControlByName("Canvas7")); }
Canvas& Preview::Canvas8() { return NotNil<Canvas>(_ControlByName("Canvas8")); }
Label& Preview::Lbl_PreviewError() { return NotNil<Label>(_ControlByName("Lbl_PreviewError")); }

// The name is built from n, so n must be 1 to 8 to name a canvas created in the loop.
Canvas& Preview::MessageCanvas(int n) {
  return NotNil<Canvas>(_ControlByName("Canvas" + std::to_string(n)));
}
