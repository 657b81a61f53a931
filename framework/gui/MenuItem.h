// Menus.  A MenuBar is a MenuItem whose children are the menus; a menu's children are its
// items.  Choosing an item runs its Action, else the handler that the window registered
// under the item's Name.
#pragma once

#include <functional>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Strings.h"

class Window;

class MenuItem : public rt::Object {
 public:
  MenuItem() = default;
  std::string ClassName() const override { return "MenuItem"; }

  const String& Name() const { return name_; }
  void SetName(const String& n) { name_ = n; }
  const String& Text() const { return text_; }
  void SetText(const String& t);
  // "Cmd+" and a letter; Cmd is the Ctrl key here.  Empty for none.
  const String& KeyboardShortcut() const { return shortcut_; }
  void SetKeyboardShortcut(const String& s);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool AutoEnable() const { return autoEnable_; }
  void SetAutoEnable(bool a) { autoEnable_ = a; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool e);
  bool Checked() const { return checked_; }
  void SetChecked(bool c);

  void Append(rt::Ref<MenuItem> child);
  // Direct child by Name, or Nil.
  rt::Ref<MenuItem> Child(const String& name) const;
  // Entry by Name anywhere below this one, or Nil.
  rt::Ref<MenuItem> FindItem(const String& name) const;
  int Count() const { return int(children_.size()); }
  rt::Ref<MenuItem> Item(int i) const { return children_.at(size_t(i)); }

  // Runs when the item is chosen, before the window's handler; returning true ends the
  // dispatch.
  virtual bool Action(Window* window);
  // An item whose class acts by itself, needing no window's handler.  Such an item of the
  // application's menu bar takes its shortcut in every window of the program, whichever is in
  // front, menu bar or not.
  virtual bool ActsByItself() const { return false; }

 private:
  void Changed();
  String name_, text_, shortcut_;
  bool visible_ = true, autoEnable_ = true, enabled_ = true, checked_ = false;
  std::vector<rt::Ref<MenuItem>> children_;
};

class QuitMenuItem : public MenuItem {
 public:
  std::string ClassName() const override { return "QuitMenuItem"; }
  bool Action(Window* window) override;
  bool ActsByItself() const override { return true; }
};

class MenuBar : public MenuItem {
 public:
  std::string ClassName() const override { return "MenuBar"; }
};
