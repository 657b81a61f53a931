#include "gui/Control.h"

#include <QCursor>
#include <QWidget>

#include "gui/Window.h"

Control::Control() = default;
Control::~Control() = default;

RectControl::RectControl(QWidget* widget, int index) : Control(index), widget_(widget) {
  widget_->setProperty("tdeControl", QVariant::fromValue(static_cast<void*>(this)));
}

RectControl::~RectControl() {
  // The window destroys its controls last-created first, so a group box outlives the
  // controls it contains and each widget is deleted once.
  delete widget_;
}

void RectControl::SetBounds(int left, int top, int width, int height) {
  left_ = curLeft_ = left;
  top_ = curTop_ = top;
  width_ = curWidth_ = width;
  height_ = curHeight_ = height;
  if (auto* w = Window())
    w->_ApplyLocks();
  else
    widget_->setGeometry(left, top, width, height);
}

void RectControl::SetLocks(bool left, bool top, bool right, bool bottom) {
  lockLeft_ = left;
  lockTop_ = top;
  lockRight_ = right;
  lockBottom_ = bottom;
}

void RectControl::SetInitialParent(const String& groupBoxName) {
  parentName_ = groupBoxName;
  if (auto* w = Window()) w->_ApplyLocks();
}

bool RectControl::Visible() const { return !widget_->isHidden(); }
void RectControl::SetVisible(bool v) { widget_->setVisible(v); }
bool RectControl::Enabled() const { return widget_->isEnabled(); }
void RectControl::SetEnabled(bool e) { widget_->setEnabled(e); }

void RectControl::SetHelpTag(const String& tag) {
  helpTag_ = tag;
  widget_->setToolTip(QString::fromUtf8(tag.c_str()));
}

void RectControl::SetMouseCursor(MouseCursor c) {
  cursor_ = c;
  switch (c) {
    case MouseCursor::FingerPointer:
      widget_->setCursor(Qt::PointingHandCursor);
      break;
    case MouseCursor::IBeam:
      widget_->setCursor(Qt::IBeamCursor);
      break;
    case MouseCursor::Wait:
      widget_->setCursor(Qt::WaitCursor);
      break;
    case MouseCursor::StandardPointer:
      widget_->setCursor(Qt::ArrowCursor);
      break;
  }
}

void RectControl::Refresh() { widget_->repaint(); }
void RectControl::Invalidate() { widget_->update(); }
