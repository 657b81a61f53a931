// The Tab order of a window's controls, by TabIndex within each container.
#include <QWidget>
#include <algorithm>
#include <functional>
#include <vector>

#include "gui/GroupBox.h"
#include "gui/Window.h"

void Window::ApplyTabOrder() {
  // Depth first: the controls of one container by TabIndex, a group box's controls in its
  // place.
  std::vector<QWidget*> chain;
  std::function<void(const String&)> visit = [&](const String& container) {
    std::vector<RectControl*> level;
    for (auto& c : controls_)
      if (auto* rc = dynamic_cast<RectControl*>(c.get()); rc && rc->parentName_ == container)
        level.push_back(rc);
    std::stable_sort(level.begin(), level.end(),
                     [](auto* a, auto* b) { return a->tabIndex_ < b->tabIndex_; });
    for (auto* rc : level) {
      if (dynamic_cast<GroupBox*>(rc))
        visit(rc->Name());
      else if (rc->NativeWidget()->focusPolicy() != Qt::NoFocus)
        chain.push_back(rc->NativeWidget());  // Tab itself skips those that take no Tab focus
    }
  };
  visit("");
  for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}
