#include "gui/detail/WindowMenuBar.h"

#include <QApplication>
#include <QStyleOptionMenuItem>

namespace fw {

WindowMenuBar::WindowMenuBar(QWidget* parent) : QMenuBar(parent) {
  QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (now != this) return;
    before_ = old && old != this && old->window() == window() ? old : nullptr;
  });
}

bool WindowMenuBar::HoldsKeyboard() const { return window()->focusWidget() == this; }

void WindowMenuBar::GiveKeyboardBack() {
  if (!HoldsKeyboard()) return;
  // Losing the focus ends the bar's keyboard mode.
  if (before_ && before_->isVisible() && before_->isEnabled())
    before_->setFocus(Qt::MenuBarFocusReason);
  else
    clearFocus();
}

void WindowMenuBar::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
  QMenuBar::initStyleOption(option, action);
  // The style marks only the title of a dropped menu.  A bar that holds the keyboard with no
  // menu dropped takes every typed key for its own, so its current title shows the same.
  if (HoldsKeyboard() && (option->state & QStyle::State_Selected))
    option->state |= QStyle::State_Sunken;
}

}  // namespace fw
