// Controls of a window.  Control is the base of every control, visual or not; RectControl is
// a control with a place in the window's content area, lock flags and a widget behind it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/Strings.h"

class QWidget;
class Window;
namespace fw {
struct WidgetWatch;
}

class Control {
 public:
  Control();
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const String& Name() const { return name_; }
  // Row of a control-array element; -1 for a single control.
  int Index() const { return index_; }
  // The window that owns the control (a weak reference: the window outlives its controls).
  ::Window* Window() const { return window_; }

  // Raised once the window has opened.
  std::function<void(Control&)> Open;

 protected:
  explicit Control(int index) : index_(index) {}

 private:
  friend class ::Window;
  String name_;
  int index_ = -1;
  ::Window* window_ = nullptr;
};

enum class MouseCursor { StandardPointer, FingerPointer, IBeam, Wait };

namespace Cursors {
inline constexpr MouseCursor StandardPointer = MouseCursor::StandardPointer;
inline constexpr MouseCursor FingerPointer = MouseCursor::FingerPointer;
}  // namespace Cursors

class RectControl : public Control {
 public:
  ~RectControl() override;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Design geometry, in pixels of the window's content area (also inside a group box).
  void SetBounds(int left, int top, int width, int height);
  void SetLocks(bool left, bool top, bool right, bool bottom);
  bool LockLeft() const { return lockLeft_; }
  bool LockTop() const { return lockTop_; }
  bool LockRight() const { return lockRight_; }
  bool LockBottom() const { return lockBottom_; }
  int TabIndex() const { return tabIndex_; }
  void SetTabIndex(int i) { tabIndex_ = i; }
  // The group box that contains the control, by name; empty for the window itself.
  void SetInitialParent(const String& groupBoxName);
  const String& InitialParent() const { return parentName_; }

  bool Visible() const;
  void SetVisible(bool v);
  bool Enabled() const;
  void SetEnabled(bool e);
  const String& HelpTag() const { return helpTag_; }
  void SetHelpTag(const String& tag);
  MouseCursor GetMouseCursor() const { return cursor_; }
  void SetMouseCursor(MouseCursor c);

  void Refresh();
  void Invalidate();

  // Where the control is now, after the lock rule has followed the window's size.
  int CurrentLeft() const { return curLeft_; }
  int CurrentTop() const { return curTop_; }
  int CurrentWidth() const { return curWidth_; }
  int CurrentHeight() const { return curHeight_; }

  std::function<void(RectControl&)> MouseEnter;
  std::function<void(RectControl&)> MouseExit;
  // x, y relative to the control; returning true keeps the click from the control itself.
  std::function<bool(RectControl&, int x, int y)> MouseDown;

  // The widget behind the control; only the framework uses it.  Null once the window has
  // destroyed its widgets.
  QWidget* NativeWidget() const;

 protected:
  explicit RectControl(QWidget* widget, int index = -1);

 private:
  friend class ::Window;
  // The widget belongs to its Qt parent once the window has placed it; the control only
  // watches it, and owns it itself while no window has taken it.
  std::unique_ptr<fw::WidgetWatch> widget_;
  int left_ = 0, top_ = 0, width_ = 80, height_ = 22;
  int curLeft_ = 0, curTop_ = 0, curWidth_ = 80, curHeight_ = 22;
  bool lockLeft_ = true, lockTop_ = true, lockRight_ = false, lockBottom_ = false;
  int tabIndex_ = 0;
  String parentName_;
  String helpTag_;
  MouseCursor cursor_ = MouseCursor::StandardPointer;
};
