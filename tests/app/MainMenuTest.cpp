// The menu bar, its shortcuts and pro mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QTest>

#include "MainWindowFixture.h"
#include "app/App.h"
#include "app/Main.h"
#include "app/MainMenuBar.h"

namespace {

class MainMenu : public AppFixture {};

TEST_F(MainMenu, BarHoldsTheMenusAndItemsInOrder) {
  rt::Ref<MainMenuBar> bar = MainMenuBar::Instance();
  EXPECT_EQ(MainMenuBar::Instance(), bar);
  ASSERT_EQ(bar->Count(), 3);
  struct Item {
    int menu, item;
    const char* name;
    const char* text;
    const char* shortcut;
    bool visible;
  };
  // A row with item -1 stands for the menu title itself rather than an entry; texts and shortcuts
  // are compared to the letter, ampersands and the trailing space of "Edit " included, and only
  // Pro Mode is hidden.
  const Item kItems[] = {
      {0, -1, "FileMenu", "&File", "", true},
      {0, 0, "FileOpen", "&Open", "Cmd+O", true},
      {0, 1, "FileSave", "&Save", "Cmd+S", true},
      {0, 2, "FileProMode", "&Pro Mode", "Cmd+P", false},
      {0, 3, "FileQuit", "&Quit", "Cmd+Q", true},
      {1, -1, "EditMenu", "Edit ", "", true},
      {1, 0, "EditSelectAll", "Select &All", "Cmd+A", true},
      {2, -1, "HelpMenu", "Help", "", true},
      {2, 0, "About", "About", "", true},
  };
  for (const Item& e : kItems) {
    SCOPED_TRACE(e.name);
    rt::Ref<MenuItem> item = bar->Item(e.menu);
    // Entries are reached through their menu, so item -1 leaves the menu title as the object
    // checked.
    if (e.item >= 0) item = item->Item(e.item);
    EXPECT_EQ(item->Name(), e.name);
    EXPECT_EQ(item->Text(), e.text);
    EXPECT_EQ(item->KeyboardShortcut(), e.shortcut);
    EXPECT_EQ(item->Visible(), e.visible);
    EXPECT_FALSE(item->Checked());
    EXPECT_TRUE(item->AutoEnable());
  }
  // The count of 4 includes the hidden Pro Mode entry, so Count does not skip invisible items.
  EXPECT_EQ(bar->Item(0)->Count(), 4);
  // Cast yields a null ref unless the Quit entry really is a QuitMenuItem.
  EXPECT_TRUE(rt::Cast<QuitMenuItem>(bar->FindItem("FileQuit")));
}

TEST_F(MainMenu, WindowAndApplicationShareTheBar) {
  Main& w = Main::Instance();
  // Both sides are wrapped as MenuItem refs so the window's bar and the application's bar compare
  // as the same object.
  EXPECT_EQ(rt::Ref<MenuItem>(w.GetMenuBar()), rt::Ref<MenuItem>(App::Instance()->GetMenuBar()));
  EXPECT_EQ(w.FileProMode(), MainMenuBar::Instance()->FindItem("FileProMode"));
  // The menu bar lies inside the window, above the content area.
  auto* qbar = w.NativeContentArea()->window()->findChild<QMenuBar*>();
  ASSERT_NE(qbar, nullptr);
  EXPECT_TRUE(qbar->isVisible());
  QStringList titles;
  // The native bar's actions must carry the same titles in the same order as the menus of the
  // shared bar.
  for (QAction* a : qbar->actions()) titles << a->text();
  EXPECT_EQ(titles, QStringList({"&File", "Edit ", "Help"}));
}

// Pro mode is seen through the check mark and five controls; the text field and button are checked
// through their native widgets' visibility.
void ExpectProMode(Main& w, bool on) {
  EXPECT_EQ(w.FileProMode()->Checked(), on);
  EXPECT_EQ(w.GroupBox_COM().Visible(), on);
  EXPECT_EQ(w.Chk_Customize().Visible(), on);
  EXPECT_EQ(w.Chk_Debug().Visible(), on);
  EXPECT_EQ(w.TextField_Com().NativeWidget()->isVisible(), on);
  EXPECT_EQ(w.Btn_OpenCom().NativeWidget()->isVisible(), on);
}

TEST_F(MainMenu, ProModeTogglesAndClearsTheCheckBoxes) {
  Main& w = Main::Instance();
  // From the fixture's starting state the first call turns pro mode on; each call here returns
  // false, and every later call flips it again.
  EXPECT_FALSE(w._FileProMode_Action());
  ExpectProMode(w, true);
  EXPECT_EQ(w.Chk_Debug().State(), 0);
  // Both boxes are ticked so that the next call, which hides them, can be seen to clear them.
  w.Chk_Debug().SetState(1);
  w.Chk_Customize().SetState(1);
  EXPECT_FALSE(w._FileProMode_Action());
  ExpectProMode(w, false);
  EXPECT_EQ(w.Chk_Debug().State(), 0);
  EXPECT_EQ(w.Chk_Customize().State(), 0);
  w._FileProMode_Action();
  ExpectProMode(w, true);
  EXPECT_EQ(w.Chk_Debug().State(), 0);  // turned on in the state it was hidden in
  w._FileProMode_Action();
}

TEST_F(MainMenu, HiddenProModeItemActsOnCtrlP) {
  Main& w = Main::Instance();
  QWidget* top = w.NativeContentArea()->window();
  QApplication::setActiveWindow(top);
  ASSERT_TRUE(QTest::qWaitForWindowActive(top));
  // Even with a row text field focused, the menu shortcut comes first.
  w.Txt_Msg(0).SetFocus();
  // Ctrl+P goes to the focused row field, yet the hidden item still toggles pro mode and the P
  // never lands in the text.
  QTest::keyClick(w.Txt_Msg(0).NativeWidget(), Qt::Key_P, Qt::ControlModifier);
  ExpectProMode(w, true);
  EXPECT_EQ(w.Txt_Msg(0).Text(), "");
  // Sent to the top window, the same shortcut toggles pro mode back off.
  QTest::keyClick(top, Qt::Key_P, Qt::ControlModifier);
  ExpectProMode(w, false);
}

TEST_F(MainMenu, SelectAllSelectsTheFocusedField) {
  Main& w = Main::Instance();
  QWidget* top = w.NativeContentArea()->window();
  QApplication::setActiveWindow(top);
  ASSERT_TRUE(QTest::qWaitForWindowActive(top));
  w.Txt_Msg(2).SetText("HELLO");
  w.Txt_Msg(2).SetFocus();
  // The caret sits at 5, the end of "HELLO", so nothing is selected until Ctrl+A selects the whole
  // text.
  w.Txt_Msg(2).SetSelStart(5);
  QTest::keyClick(w.Txt_Msg(2).NativeWidget(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(w.Txt_Msg(2).SelText(), "HELLO");
}

}  // namespace
