// A fresh main window with its rows at hand, and Qt Test's keys and clicks on a row's field.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>

#include "app/Main.h"
#include "app/Startup.h"
#include "gui/Dialogs.h"
#include "runtime/Runtime.h"

class RowFixture : public testing::Test {
 public:
  void SetUp() override {
    // Detection runs from this timer; these tests drive the rows alone.
    w.USBnotificationTimer().SetMode(Timer::ModeOff);
  }
  void TearDown() override { SetDialogHandler({}); }

  QWidget* Edit(int row) { return w.Txt_Msg(row).NativeWidget(); }
  void Type(int row, const char* text) { QTest::keyClicks(Edit(row), text); }
  void Key(int row, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(Edit(row), key, mods);
  }
  void Ctrl(int row, Qt::Key key) { Key(row, key, Qt::ControlModifier); }

  // Effect 0 Hold, 1 Scroll; font 0 Small, 1 Big; both through the popups' Change.
  void SetRow(int row, int effect, int font) {
    w.ComboBox_DispEff(row).SetListIndex(effect);
    w.ComboBox_FontSize(row).SetListIndex(font);
  }

  String Text(int row) { return w.Txt_Msg(row).Text(); }
  String ErrorLine() { return w.Lbl_ErrMsg().Text(); }

  static void SetClipboard(const String& s) {
    QApplication::clipboard()->setText(QString::fromUtf8(s.c_str()));
  }
  static String ClipboardText() { return QApplication::clipboard()->text().toStdString(); }

  // The main window opens with the application object that start-up makes.
  static Main& OpenMain() {
    if (!rt::getAppObject()) _NewAppInstance();
    return Main::Instance();
  }

  Main& w = OpenMain();
};

constexpr int kHold = 0, kScroll = 1, kSmall = 0, kBig = 1;
