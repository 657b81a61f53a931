/*
 * Items keep their state and children here, and every setter stores its value and then reports the
 * item through fw::MenuItemChanged so a shown menu can follow. Lookups compare Name and return the
 * first match.
 */
#include "gui/MenuItem.h"

#include "gui/Application.h"
#include "gui/detail/MenuBuilder.h"

void MenuItem::Changed() { fw::MenuItemChanged(*this); }

void MenuItem::SetText(const String& t) {
  text_ = t;
  Changed();
}
void MenuItem::SetKeyboardShortcut(const String& s) {
  shortcut_ = s;
  Changed();
}
void MenuItem::SetVisible(bool v) {
  visible_ = v;
  Changed();
}
void MenuItem::SetEnabled(bool e) {
  enabled_ = e;
  Changed();
}
void MenuItem::SetChecked(bool c) {
  checked_ = c;
  Changed();
}

void MenuItem::Append(rt::Ref<MenuItem> child) { children_.push_back(std::move(child)); }

rt::Ref<MenuItem> MenuItem::Child(const String& name) const {
  for (auto& c : children_)
    if (c->Name() == name) return c;
  return nullptr;
}

// Searches depth first: each child's own Name is checked before its subtree. With two entries of
// one Name, the one met first in this order wins.
rt::Ref<MenuItem> MenuItem::FindItem(const String& name) const {
  for (auto& c : children_) {
    if (c->Name() == name) return c;
    if (auto found = c->FindItem(name)) return found;
  }
  return nullptr;
}

bool MenuItem::Action(Window*) { return false; }

bool QuitMenuItem::Action(Window*) {
  Quit(0);
  return true;
}
