// The lock layout of a window: each control follows the edges of its container (the content
// area or its group box) as the container grows or shrinks.
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

#include "gui/GroupBox.h"
#include "gui/Window.h"
#include "gui/detail/WindowWidget.h"

namespace {

// The group box that holds a control, or nullptr for the content area (also when no group box
// has that name yet: the control moves into it once the box is added).
GroupBox* ContainerOf(const Window& w, const RectControl& rc) {
  if (rc.InitialParent().empty()) return nullptr;
  auto* box = dynamic_cast<GroupBox*>(w._ControlByName(rc.InitialParent()));
  return box && box != &rc && box->NativeWidget() ? box : nullptr;
}

// The window's controls with a place, each after the group boxes around it and otherwise in
// creation order, so that a group box may be created before or after what it holds.
std::vector<RectControl*> ContainersFirst(const Window& w) {
  std::vector<std::pair<size_t, RectControl*>> byDepth;
  const size_t most = w.Controls().size();
  for (auto& c : w.Controls()) {
    auto* rc = dynamic_cast<RectControl*>(c.get());
    if (!rc || !rc->NativeWidget()) continue;  // its widget has gone with the window's
    size_t depth = 0;
    for (GroupBox* box = ContainerOf(w, *rc); box && depth <= most; box = ContainerOf(w, *box))
      ++depth;
    byDepth.emplace_back(depth, rc);
  }
  std::stable_sort(byDepth.begin(), byDepth.end(),
                   [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<RectControl*> out;
  out.reserve(byDepth.size());
  for (auto& [depth, rc] : byDepth) out.push_back(rc);
  return out;
}

}  // namespace

void Window::ApplyLocks() {
  auto* content = widget_->content();
  const int dw = content->width() - designW_;
  const int dh = content->height() - designH_;
  // Controls follow the edges of their container: the content area, or their group box, which
  // is placed first.
  for (RectControl* rc : ContainersFirst(*this)) {
    int cdx = dw, cdy = dh;  // growth of the container
    int ox = 0, oy = 0;      // how far the container's left/top moved
    QWidget* parentWidget = content;
    int px = 0, py = 0;  // container's present origin in content coordinates
    if (GroupBox* box = ContainerOf(*this, *rc)) {
      cdx = box->curWidth_ - box->width_;
      cdy = box->curHeight_ - box->height_;
      ox = box->curLeft_ - box->left_;
      oy = box->curTop_ - box->top_;
      parentWidget = box->NativeWidget();
      px = box->curLeft_;
      py = box->curTop_;
    }
    int left = rc->left_ + ox, width = rc->width_;
    if (rc->lockLeft_ && rc->lockRight_)
      width += cdx;
    else if (rc->lockRight_)
      left += cdx;
    int top = rc->top_ + oy, height = rc->height_;
    if (rc->lockTop_ && rc->lockBottom_)
      height += cdy;
    else if (rc->lockBottom_)
      top += cdy;
    rc->curLeft_ = left;
    rc->curTop_ = top;
    rc->curWidth_ = width;
    rc->curHeight_ = height;
    QWidget* widget = rc->NativeWidget();
    if (widget->parentWidget() != parentWidget) {
      const bool hidden = widget->isHidden();
      widget->setParent(parentWidget);
      widget->setVisible(!hidden);
    }
    widget->setGeometry(left - px, top - py, width, height);
  }
}
