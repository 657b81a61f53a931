// The real save dialog behind the seam: it starts in the folder asked for, adds the filter's
// extension to a bare name and asks before it replaces a file.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <memory>

#include "TempFolder.h"
#include "gui/Dialogs.h"
#include "gui/FileDialogs.h"

namespace {

// Runs fn on the visible top-level widget of type W once it shows.  A widget that never
// shows fails the test and closes whatever modal window is waiting, so nothing hangs.
template <class W>
void WhenShown(std::function<void(W&)> fn) {
  auto* timer = new QTimer;
  auto ticks = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, fn, ticks] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* w = qobject_cast<W*>(top);
      if (w && w->isVisible()) {
        timer->stop();
        timer->deleteLater();
        fn(*w);
        return;
      }
    }
    if (++*ticks > 500) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << W::staticMetaObject.className() << " never showed";
      if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->reject();
    }
  });
  timer->start(10);
}

// What a user does: types a name into the name field and presses Save.
void TypeName(QFileDialog& d, const char* name) {
  auto* edit = d.findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(edit, nullptr);
  edit->setText(name);
  QMetaObject::invokeMethod(&d, "accept");
}

rt::Ref<rt::FolderItem> ShowSaveDialog(const testfiles::TempFolder& dir) {
  SaveAsDialog dialog;
  dialog.SetInitialDirectory(rt::New<rt::FolderItem>(dir.path()));
  dialog.SetPromptText("Save As .qmx File");
  dialog.SetTitle("Save");
  dialog.SetFilter("QMX Files (*.qmx)");
  return dialog.ShowModal();
}

TEST(RealSaveDialog, StartsInTheFolderAndAddsTheExtension) {
  SetDialogHandler({});
  testfiles::TempFolder dir;
  WhenShown<QFileDialog>([&](QFileDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Save");
    EXPECT_EQ(d.directory().absolutePath().toStdString(), dir.path().string());
    EXPECT_EQ(d.nameFilters(), QStringList{"QMX Files (*.qmx)"});
    TypeName(d, "promo");
  });
  rt::Ref<rt::FolderItem> chosen = ShowSaveDialog(dir);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->Path(), dir / "promo.qmx");
}

TEST(RealSaveDialog, AsksBeforeReplacingAFile) {
  SetDialogHandler({});
  testfiles::TempFolder dir;
  testfiles::WriteBytes(dir / "promo.qmx", "old");
  bool asked = false;
  WhenShown<QFileDialog>([&](QFileDialog& d) {
    WhenShown<QMessageBox>([&](QMessageBox& box) {
      asked = true;
      ASSERT_NE(box.button(QMessageBox::Yes), nullptr);
      box.button(QMessageBox::Yes)->click();
    });
    TypeName(d, "promo");
  });
  rt::Ref<rt::FolderItem> chosen = ShowSaveDialog(dir);
  EXPECT_TRUE(asked);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->Path(), dir / "promo.qmx");
}

TEST(RealSaveDialog, CancelGivesNil) {
  SetDialogHandler({});
  testfiles::TempFolder dir;
  WhenShown<QFileDialog>([](QFileDialog& d) { d.reject(); });
  EXPECT_FALSE(ShowSaveDialog(dir));
}

}  // namespace
