// A middle click pastes the X11 selection in the toolkit's line edits.  A row takes text only by
// typing, by its own paste or from code, so the click must change nothing.  Offscreen has no
// selection: this runs in a real X server (xcb).
#include <QApplication>
#include <QClipboard>

#include "MainWindowFixture.h"

namespace {

using RowMiddleClick = MainWindowFixture;

TEST_F(RowMiddleClick, PastesNothingFromTheSelection) {
  QClipboard* clipboard = QApplication::clipboard();
  ASSERT_TRUE(clipboard->supportsSelection()) << "needs QT_QPA_PLATFORM=xcb in an X server";
  const QString selection = "lower case text longer than any row limit";
  clipboard->setText(selection, QClipboard::Selection);
  ASSERT_EQ(clipboard->text(QClipboard::Selection), selection);

  w.Show();
  for (TextField* field : {&w.Txt_Msg(0), &w.TextField_Com()}) {
    field->SetText("AB");
    QWidget* edit = field->NativeWidget();
    QTest::mouseClick(edit, Qt::MiddleButton, Qt::NoModifier, QPoint(5, edit->height() / 2));
    EXPECT_EQ(field->Text(), "AB");
  }
  // The row's own paste still works beside it.
  SetClipboard("sale");
  Ctrl(0, Qt::Key_V);
  EXPECT_EQ(Text(0), "ABSALE");
}

}  // namespace
