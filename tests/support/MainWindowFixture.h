// Widget tests of the program: the application object that start-up makes, dialogs answered
// by a script, and the main window with its rows, their keys and the clipboard at hand.
#pragma once

#include <gtest/gtest.h>

#include <QTest>

#include "DialogScript.h"
#include "MainWindowRows.h"
#include "app/Main.h"

// The application object and the dialog script; the main window opens when a test asks for
// it, as start-up opens it.
class AppFixture : public testing::Test {
 public:
  AppFixture();

  DialogScript dialogs;
};

// A main window open from the start, its detection stopped: these tests drive the rows alone.
class MainWindowFixture : public AppFixture {
 public:
  // The main window, opened again after a test closed it, with detection stopped.
  static Main& OpenMain();

  void SetRow(int row, const RowSetup& setup) { ::SetRow(w, row, setup); }
  RowState Row(int row) { return ReadRow(w, row); }
  std::vector<RowState> Rows();
  // The rows as they are now but for `row`, which shows `text` with its Enabled box at `state`:
  // what keys typed into that row alone leave.
  std::vector<RowState> RowsWith(int row, const String& text, int state);

  String Text(int row) { return w.Txt_Msg(row).Text(); }
  String ErrorLine() { return w.Lbl_ErrMsg().Text(); }

  void Focus(int row) { w.Txt_Msg(row).SetFocus(); }
  // The caret at `start`, then `length` characters selected from there.
  void Select(int row, int start, int length) {
    w.Txt_Msg(row).SetSelStart(start);
    w.Txt_Msg(row).SetSelLength(length);
  }

  // Qt Test's keys on a row's field.
  QWidget* Edit(int row) { return w.Txt_Msg(row).NativeWidget(); }
  void Type(int row, const char* text) { QTest::keyClicks(Edit(row), text); }
  void Key(int row, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(Edit(row), key, mods);
  }
  void Ctrl(int row, Qt::Key key) { Key(row, key, Qt::ControlModifier); }

  static void SetClipboard(const String& text);
  static String ClipboardText();

  Main& w = OpenMain();
};
