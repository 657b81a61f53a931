/*
 * Sets up the application object, the main window with its USB notification timer off, row
 * snapshots and clipboard access.
 */
#include "MainWindowFixture.h"

#include <QApplication>
#include <QClipboard>

#include "app/Startup.h"
#include "runtime/Runtime.h"

// The application object outlives each test, so one is made only when none exists yet.
AppFixture::AppFixture() {
  if (!rt::getAppObject()) _NewAppInstance();
}

Main& MainWindowFixture::OpenMain() {
  Main& main = Main::Instance();
  main.USBnotificationTimer().SetMode(Timer::ModeOff);
  return main;
}

std::vector<RowState> MainWindowFixture::Rows() {
  std::vector<RowState> rows;
  for (int i = 0; i < 8; ++i) rows.push_back(Row(i));
  return rows;
}

std::vector<RowState> MainWindowFixture::RowsWith(int row, const String& text, int state) {
  std::vector<RowState> rows = Rows();
  // Fields 0 and 5 of RowState are the text and the Enabled box state.
  std::get<0>(rows[row]) = text;
  std::get<5>(rows[row]) = state;
  return rows;
}

void MainWindowFixture::SetClipboard(const String& text) {
  QApplication::clipboard()->setText(QString::fromUtf8(text.c_str()));
}

String MainWindowFixture::ClipboardText() {
  return QApplication::clipboard()->text().toStdString();
}
