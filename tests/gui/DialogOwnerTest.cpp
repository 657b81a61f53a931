// Dialogs belong to the window that asked: the request names it, and the real message box and
// file dialog are its children, centred on it and drawn in its look.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "RealDialog.h"
#include "gui/Dialogs.h"
#include "gui/FileDialogs.h"
#include "gui/Window.h"
#include "gui/detail/WindowWidget.h"

namespace {

class Sized : public Window {
 public:
  Sized(String name, int width, int height) : Window(std::move(name)) {
    // The size is applied each time the Layout event runs, so width and height are captured by
    // value: the constructor's arguments are gone by then.
    events.Layout = [this, width, height] {
      SetWidth(width);
      SetHeight(height);
    };
  }
};

// Window::Construct takes ownership of the new Sized window and hands back a reference to it;
// windows default to 500 by 300.
Window& Open(String name, int width = 500, int height = 300) {
  return Window::Construct(std::make_unique<Sized>(std::move(name), width, height));
}

void Activate(Window& w) {
  QWidget* top = w.NativeContentArea()->window();
  top->activateWindow();
  // A failed ASSERT here ends only this helper, not the calling test.
  ASSERT_TRUE(QTest::qWaitForWindowActive(top));
}

// Which window each request named.
std::vector<Window*> OwnersOf(const std::function<void()>& asking) {
  std::vector<Window*> owners;
  // Every request is answered at once with an empty DialogAnswer, so no dialog shows; only its
  // owner is recorded, in order.
  SetDialogHandler([&](const DialogRequest& r) {
    owners.push_back(r.owner);
    return DialogAnswer{};
  });
  asking();
  // The empty handler replaces the recording one, so it does not outlast this call.
  SetDialogHandler({});
  return owners;
}

TEST(DialogOwner, TheRequestNamesTheActiveWindow) {
  Window& older = Open("Owner.Older");
  Window& newer = Open("Owner.Newer");
  Activate(older);
  // The older window is named even though the newer one was opened after it, because activation,
  // not creation order, decides.
  EXPECT_EQ(OwnersOf([] { MsgBox("x"); }), std::vector<Window*>{&older});
  Activate(newer);
  EXPECT_EQ(OwnersOf([] { GetOpenFolderItem("QMX Files (*.qmx)"); }), std::vector<Window*>{&newer});
}

TEST(DialogOwner, WithNoWindowActiveTheOneActiveLastAsked) {
  Window& older = Open("Owner.Older");
  Window& newer = Open("Owner.Newer");
  Activate(newer);
  Activate(older);
  // As right after a file dialog has gone, before the desktop activates a window again.
  older.NativeContentArea()->window()->clearFocus();
  QApplication::setActiveWindow(nullptr);
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  // Both the save dialog and the box name older, the window activated last.
  EXPECT_EQ(OwnersOf([] {
              SaveAsDialog().ShowModal();
              MsgBox("Save file Faild!");
            }),
            (std::vector<Window*>{&older, &older}));
}

TEST(DialogOwner, AMessageBoxIsCentredOnItsWindowAndDrawnInItsLook) {
  Window& w = Open("Owner.Main", 600, 400);
  Activate(w);
  QWidget* top = w.NativeContentArea()->window();
  // A dark desktop palette must not reach the box: it takes its window's.
  const QPalette desktop = QApplication::palette();
  QPalette dark = desktop;
  // Only Window and WindowText are darkened; the rest of the desktop palette is kept.
  dark.setColor(QPalette::Window, QColor(0x24, 0x24, 0x24));
  dark.setColor(QPalette::WindowText, Qt::white);
  QApplication::setPalette(dark);
  WithRealDialog<QDialog>(
      [] { MsgBox("The COM Port  Open Failed!"); },
      [&](QDialog& box) {
        EXPECT_EQ(box.parentWidget(), top);
        // The centres may differ by at most 4 pixels in Manhattan length: an offset of (3,1)
        // passes, (3,2) fails.
        const QPoint offset = box.frameGeometry().center() - top->frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 4) << "box off its window's centre";
        EXPECT_EQ(box.palette().color(QPalette::Window), top->palette().color(QPalette::Window));
        EXPECT_EQ(box.palette().color(QPalette::WindowText), QColor(Qt::black));
      },
      IfDialogStays::Reject);
  // The desktop palette is put back so later tests do not start dark.
  QApplication::setPalette(desktop);
}

TEST(DialogOwner, TheOpenAndSaveDialogsAreChildrenOfTheirWindow) {
  Window& w = Open("Owner.Main", 600, 400);
  Activate(w);
  QWidget* top = w.NativeContentArea()->window();
  auto isChild = [&](QDialog& d) {
    EXPECT_TRUE(qobject_cast<QFileDialog*>(&d));
    EXPECT_EQ(d.parentWidget(), top);
  };
  WithRealDialog<QDialog>([] { EXPECT_FALSE(GetOpenFolderItem("QMX Files (*.qmx)")); }, isChild,
                          IfDialogStays::Reject);
  WithRealDialog<QDialog>([] { EXPECT_FALSE(SaveAsDialog().ShowModal()); }, isChild,
                          IfDialogStays::Reject);
}

TEST(DialogOwner, AWindowThatGoesWhileItsDialogWaitsTakesTheDialogAlong) {
  Window& w = Open("Owner.Main");
  Activate(w);
  WithRealDialog<QDialog>([] { EXPECT_FALSE(GetOpenFolderItem("")); },
                          [&](QDialog&) { Window::DestroyAll(); }, IfDialogStays::Reject);
}

}  // namespace
