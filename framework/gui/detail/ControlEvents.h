// The mouse events of every control (MouseEnter, MouseExit, MouseDown), raised through one
// event filter that all controls share, and the contextual state of the press being raised.
#pragma once

class QWidget;

namespace fw {

// Lets the widget of a control raise the control's MouseEnter, MouseExit and MouseDown.
// Always true.
bool InstallControlEvents(QWidget* widget);

// The mouse press being dispatched, for IsContextualClick.
void SetContextualClick(bool contextual);
bool ContextualClick();

}  // namespace fw
