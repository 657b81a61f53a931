/*
 * Builds the application's one menu bar on first request and keeps it in a function-local static
 * until ReleaseInstance clears it. Constructor adds the File, Edit and Help menus in that order,
 * each through BuildMenu. BuildMenu appends the top menu, then finds it again by name to attach
 * its items. The quit entry is made as a QuitMenuItem, which Main::FileQuit casts back to.
 */
#include "app/MainMenuBar.h"

namespace {

rt::Ref<MainMenuBar>& SingleInstance() {
  static rt::Ref<MainMenuBar> instance;
  return instance;
}

struct Entry {
  const char* name;
  const char* text;
  const char* shortcut;
  bool visible;
  bool quit;
};

void SetUp(MenuItem& item, const Entry& e) {
  item.SetName(e.name);
  item.SetAutoEnable(true);
  item.SetText(e.text);
  item.SetVisible(e.visible);
  item.SetKeyboardShortcut(e.shortcut);
}

// Appends the menu to the bar, then each item, set up before it is attached.
void BuildMenu(MainMenuBar& bar, const Entry& menu, std::initializer_list<Entry> items) {
  auto m = rt::New<MenuItem>();
  SetUp(*m, menu);
  bar.Append(m);
  for (const Entry& e : items) {
    rt::Ref<MenuItem> item =
        e.quit ? rt::Ref<MenuItem>(rt::New<QuitMenuItem>()) : rt::New<MenuItem>();
    SetUp(*item, e);
    // Child finds the menu by menu.name, which works because SetUp named the menu before it was
    // appended.
    bar.Child(menu.name)->Append(item);
  }
}

}  // namespace

rt::Ref<MainMenuBar> MainMenuBar::Instance() {
  auto& instance = SingleInstance();
  // The bar is built and filled only while the slot is empty, so later calls return the same bar.
  if (!instance) {
    instance = rt::New<MainMenuBar>();
    instance->Constructor();
  }
  return instance;
}

void MainMenuBar::ReleaseInstance() {
  // The slot is emptied before the last reference is dropped, so a later Instance() call builds a
  // fresh bar.
  rt::Ref<MainMenuBar> last = std::move(SingleInstance());
  SingleInstance() = nullptr;
  last = nullptr;
}

void MainMenuBar::Constructor() {
  FileMenu();
  EditMenu();
  HelpMenu();
}

void MainMenuBar::FileMenu() {
  BuildMenu(*this, {"FileMenu", "&File", "", true, false},
            {{"FileOpen", "&Open", "Cmd+O", true, false},
             {"FileSave", "&Save", "Cmd+S", true, false},
             {"FileProMode", "&Pro Mode", "Cmd+P", false, false},
             {"FileQuit", "&Quit", "Cmd+Q", true, true}});
}

void MainMenuBar::EditMenu() {
  BuildMenu(*this, {"EditMenu", "Edit ", "", true, false},
            {{"EditSelectAll", "Select &All", "Cmd+A", true, false}});
}

void MainMenuBar::HelpMenu() {
  BuildMenu(*this, {"HelpMenu", "Help", "", true, false}, {{"About", "About", "", true, false}});
}
