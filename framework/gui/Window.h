// Windows.  A Window owns its controls; the framework keeps every open window, finds one by
// its class name (_GetImplicitWindow), and destroys a window once it has closed.
//
// Life of a window: a new subclass object goes to Window::Construct, which runs the window's
// Layout and CreateControls events, binds its menu handlers (AddMenuHandlers), shows it when
// Visible (once the event it is built in has been handled) and raises Open.  Closing raises
// CancelClose (which may refuse), hides the window, forgets it and destroys it once the event
// that closed it has finished.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/Control.h"
#include "gui/MenuItem.h"
#include "gui/Picture.h"
#include "runtime/Color.h"
#include "runtime/Exceptions.h"
#include "runtime/Object.h"

class MenuBar;
class MenuItem;
class Picture;
class QWidget;
namespace fw {
class WindowWidget;
}

class Window {
 public:
  // className is the name the framework finds the window by ("Main.Main").
  explicit Window(String className);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Builds and opens a new window; the framework keeps it until it closes.  Returns it,
  // borrowed.
  template <class W>
  static W& Construct(std::unique_ptr<W> w) {
    W& ref = *w;
    Constructor(std::unique_ptr<Window>(std::move(w)));
    return ref;
  }
  // The open window of that class name, or nullptr (borrowed).
  static Window* _GetImplicitWindow(const String& className);
  // Every open window, oldest first (borrowed).
  static std::vector<Window*> OpenWindows();
  // Destroys every window without raising its events (the end of the run, or of a test).
  static void DestroyAll();

  const String& ClassName() const { return className_; }

  // Design values.
  int Width() const;
  int Height() const;
  void SetWidth(int w);
  void SetHeight(int h);
  void SetMinWidth(int w);
  void SetMinHeight(int h);
  void SetMaxWidth(int w);
  void SetMaxHeight(int h);
  int MinWidth() const { return minW_; }
  int MinHeight() const { return minH_; }
  int MaxWidth() const { return maxW_; }
  int MaxHeight() const { return maxH_; }
  void SetFrame(int frame);
  int Frame() const { return frame_; }
  void SetTitle(const String& title);
  String Title() const;
  void SetCloseButton(bool b) { closeButton_ = b; }
  void SetResizeable(bool b) { resizeable_ = b; }
  void SetMaximizeButton(bool b) { maximizeButton_ = b; }
  void SetMinimizeButton(bool b) { minimizeButton_ = b; }
  void SetFullScreenButton(bool b) { fullScreenButton_ = b; }
  bool CloseButton() const { return closeButton_; }
  bool Resizeable() const { return resizeable_; }
  bool MaximizeButton() const { return maximizeButton_; }
  bool MinimizeButton() const { return minimizeButton_; }
  // SetComposite, SetMacProcID, SetLiveResize and SetFullScreen are design settings that the
  // layouts apply as the system names them; they have no counterpart here and change nothing.
  void SetComposite(bool) {}
  void SetMacProcID(int) {}
  // The design's first place on the screen; the window manager chooses it, but for
  // kPlacementParent: centred on the window it opens over.
  static constexpr int kPlacementParent = 1;
  void SetPlacement(int p) { placement_ = p; }
  void SetVisible(bool v);
  bool Visible() const;
  void SetLiveResize(bool) {}
  void SetFullScreen(bool) {}
  void SetMenuBarVisible(bool v) { menuBarVisible_ = v; }
  void SetHasBackColor(bool b);
  void SetBackColor(Color c);
  void SetBackdrop(rt::Ref<Picture> picture);
  rt::Ref<Picture> Backdrop() const;

  void SetMenuBar(rt::Ref<MenuBar> bar);
  rt::Ref<MenuBar> GetMenuBar() const { return menuBar_; }

  void Show();
  // Shows the window modal within parent and returns once it has closed.
  void ShowModalWithin(Window& parent);
  // Asks the window to close: CancelClose may refuse.  Returns true when it closed.
  bool Close();
  bool IsClosed() const { return closed_; }

  // Controls, owned by the window.  Returns the added control, borrowed.
  template <class C>
  C* _AddControl(std::unique_ptr<C> c, const String& name) {
    C* raw = c.get();
    AddControlImpl(std::unique_ptr<Control>(std::move(c)), name);
    return raw;
  }
  Control* _ControlByName(const String& name) const;
  Control* _ControlByNameIndex(const String& name, int index) const;
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

  // Menu handlers by menu-item name; the result goes back to the menu dispatch.
  void _AddMenuHandler(const String& itemName, std::function<bool()> handler);
  // Runs the handler registered under the item name; false when there is none.
  bool RunMenuHandler(const String& itemName);

  // The window's events; a subclass binds its handlers in its constructor.
  struct Events {
    std::function<void()> Layout;
    std::function<void()> CreateControls;
    std::function<void(Window&)> AddMenuHandlers;
    std::function<void()> Open;
    // Raised before the window closes; returning true keeps it open.
    std::function<bool(bool appQuitting)> CancelClose;
  };
  Events events;

  // The framework's widget of the window (content area inside); only the framework uses it.
  fw::WindowWidget* NativeWidget() const { return widget_; }
  QWidget* NativeContentArea() const;
  // Follows the lock rule for the content area's present size.
  void ApplyLocks();
  // Called by the framework when the user closes the window through its close box.
  bool CloseRequested(bool appQuitting);

 private:
  static void Constructor(std::unique_ptr<Window> w);
  void AddControlImpl(std::unique_ptr<Control> c, const String& name);
  void ApplyTabOrder();
  // Gives the toolkit's window the frame the design asks for, before it shows.
  void ApplyFrame();
  // The show of a window that its construction shows: once the event that built it has been
  // handled, so that the program may yet show it otherwise (modal within another window)
  // without it going on the screen, off and on again.
  void ShowOnceHandled();
  // Shows the window, over `opener` the first time (kPlacementParent).
  void ShowOver(const Window* opener);
  // The size of a window about to show, and its first place.  Given before the window-system
  // window exists, the place is the frame's; given after, the toolkit takes it for the
  // content's, as it knows no frame yet.
  void SizeAndPlace(const Window* opener);
  // The first place of a window shown over the window it opens from (kPlacementParent).
  void PlaceOver(const Window* opener);
  void Destroy();

  String className_;
  fw::WindowWidget* widget_;
  std::vector<std::unique_ptr<Control>> controls_;
  std::map<String, std::function<bool()>> menuHandlers_;
  rt::Ref<MenuBar> menuBar_;
  rt::Ref<Picture> backdrop_;
  int designW_ = 300, designH_ = 300;
  int minW_ = 64, minH_ = 64, maxW_ = 32000, maxH_ = 32000;
  int frame_ = 0, placement_ = 0;
  bool closeButton_ = true, resizeable_ = true, maximizeButton_ = true, minimizeButton_ = true,
       fullScreenButton_ = true, menuBarVisible_ = true, visible_ = true;
  // The frame last given to the toolkit's window, which adds flags of its own to it.
  int appliedFrameFlags_ = -1;
  bool constructed_ = false;
  // Whether the window has had its first place on the screen.
  bool placed_ = false;
  // Shown by its construction, and not on the screen yet (ShowOnceHandled).
  bool showPending_ = false;
  bool closing_ = false;
  bool closed_ = false;
};

// Looks a control up and casts it with a type check; a missing control raises
// NilObjectException at the caller, as every use of Nil does.
template <class C>
C& NotNil(Control* c) {
  if (auto* typed = dynamic_cast<C*>(c)) return *typed;
  throw rt::NilObjectException();
}
