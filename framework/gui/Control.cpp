#include "gui/Control.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QWidget>

#include "gui/Window.h"

Control::Control() = default;
Control::~Control() = default;

namespace fw {
struct WidgetWatch {
  QPointer<QWidget> widget;
};
}  // namespace fw

RectControl::RectControl(QWidget* widget, int index)
    : Control(index), widget_(std::make_unique<fw::WidgetWatch>(widget)) {
  widget->setProperty("tdeControl", QVariant::fromValue(static_cast<void*>(this)));
}

RectControl::~RectControl() {
  // A placed widget has gone with its window's widgets, whichever group box held it, before
  // the window destroys its controls.  What is left is a widget that no window took, or one
  // whose control goes while its window stays: deleting it takes it out of its parent too.
  delete widget_->widget.data();
}

QWidget* RectControl::NativeWidget() const { return widget_->widget.data(); }

void RectControl::SetBounds(int left, int top, int width, int height) {
  left_ = curLeft_ = left;
  top_ = curTop_ = top;
  width_ = curWidth_ = width;
  height_ = curHeight_ = height;
  if (auto* w = Window())
    w->ApplyLocks();
  else
    NativeWidget()->setGeometry(left, top, width, height);
}

void RectControl::SetLocks(bool left, bool top, bool right, bool bottom) {
  lockLeft_ = left;
  lockTop_ = top;
  lockRight_ = right;
  lockBottom_ = bottom;
}

void RectControl::SetInitialParent(const String& groupBoxName) {
  parentName_ = groupBoxName;
  if (auto* w = Window()) w->ApplyLocks();
}

bool RectControl::Visible() const { return !NativeWidget()->isHidden(); }
void RectControl::SetVisible(bool v) { NativeWidget()->setVisible(v); }
bool RectControl::Enabled() const { return NativeWidget()->isEnabled(); }
namespace {
// The control that takes the focus from a control that goes disabled while it has it: the next
// in the tab order that can take it, as the toolkit would choose.
QWidget* NextToFocus(QWidget* leaving) {
  for (QWidget* w = leaving->nextInFocusChain(); w && w != leaving; w = w->nextInFocusChain())
    if (w->window() == leaving->window() && w->isEnabled() && w->isVisible() &&
        (w->focusPolicy() & Qt::TabFocus) && !leaving->isAncestorOf(w))
      return w;
  return nullptr;
}
}  // namespace

void RectControl::SetEnabled(bool e) {
  QWidget* w = NativeWidget();
  // The toolkit moves the focus on as if Tab had been pressed, and a text field reached by Tab
  // shows its whole text selected: the next key typed would replace the text the user never
  // chose to replace.  The focus moves on as plainly as a click would move it.
  if (!e && w->isEnabled() && (w->hasFocus() || w->isAncestorOf(QApplication::focusWidget())))
    if (QWidget* next = NextToFocus(w)) next->setFocus(Qt::OtherFocusReason);
  w->setEnabled(e);
}

void RectControl::SetHelpTag(const String& tag) {
  helpTag_ = tag;
  NativeWidget()->setToolTip(QString::fromUtf8(tag.c_str()));
}

namespace {
Qt::CursorShape ShapeOf(MouseCursor c) {
  switch (c) {
    case MouseCursor::FingerPointer:
      return Qt::PointingHandCursor;
    case MouseCursor::IBeam:
      return Qt::IBeamCursor;
    case MouseCursor::Wait:
      return Qt::WaitCursor;
    case MouseCursor::StandardPointer:
      break;
  }
  return Qt::ArrowCursor;
}
}  // namespace

void RectControl::SetMouseCursor(MouseCursor c) {
  cursor_ = c;
  NativeWidget()->setCursor(ShapeOf(c));
}

void RectControl::Refresh() { NativeWidget()->repaint(); }
void RectControl::Invalidate() { NativeWidget()->update(); }
