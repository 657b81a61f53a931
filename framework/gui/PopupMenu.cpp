/*
 * Wraps a QComboBox. A choice by the user reaches Change through fw::Dispatch. Changes made in
 * code block the box's signals and call Change directly, so each change is heard once.
 */
#include "gui/PopupMenu.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "gui/detail/Convert.h"
#include "gui/detail/Dispatch.h"
#include "runtime/Exceptions.h"

namespace {
QComboBox* Box(const PopupMenu* p) { return static_cast<QComboBox*>(p->NativeWidget()); }
}  // namespace

PopupMenu::PopupMenu(int index) : RectControl(new QComboBox, index) {
  auto* box = Box(this);
  box->setFocusPolicy(Qt::StrongFocus);
  // A choice by the user.  Changes made in code raise Change themselves, with signals blocked.
  QObject::connect(box, &QComboBox::currentIndexChanged, box, [this](int) {
    if (Change) fw::Dispatch([this] { Change(*this); });
  });
}

void PopupMenu::AddRow(const String& text) {
  QSignalBlocker block(Box(this));
  Box(this)->addItem(fw::Q(text));
  // Left alone, the box would select the first row added. Setting it back to -1 keeps the menu
  // empty until a row is chosen, and the blocker keeps this from raising Change.
  if (Box(this)->count() == 1) Box(this)->setCurrentIndex(-1);
}

int PopupMenu::ListCount() const { return Box(this)->count(); }

String PopupMenu::List(int row) const {
  if (row < 0 || row >= ListCount()) throw rt::OutOfBoundsException();
  return fw::S(Box(this)->itemText(row));
}

int PopupMenu::ListIndex() const { return Box(this)->currentIndex(); }

void PopupMenu::SetListIndex(int row) {
  // The row -1 clears the selection. Asking for the row already selected returns without raising
  // Change.
  if (row < -1 || row >= ListCount()) throw rt::OutOfBoundsException();
  if (row == ListIndex()) return;
  {
    QSignalBlocker block(Box(this));
    Box(this)->setCurrentIndex(row);
  }
  if (Change) Change(*this);
}

String PopupMenu::Text() const {
  int i = ListIndex();
  return i < 0 ? String() : fw::S(Box(this)->itemText(i));
}
