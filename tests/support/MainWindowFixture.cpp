#include "MainWindowFixture.h"

#include <QApplication>
#include <QClipboard>

#include "app/Startup.h"
#include "runtime/Runtime.h"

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

void MainWindowFixture::SetClipboard(const String& text) {
  QApplication::clipboard()->setText(QString::fromUtf8(text.c_str()));
}

String MainWindowFixture::ClipboardText() {
  return QApplication::clipboard()->text().toStdString();
}
