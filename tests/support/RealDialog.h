// Acting on one of the toolkit's own modal dialogs in a test: the code under test shows it and
// waits in it, while the test looks at it or answers it as a user would.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>

// What becomes of a dialog that the test's act left standing: a fault, for an act that must
// answer it, or the test's own way out of a dialog it only looked at.
enum class IfDialogStays { Fail, Reject };

// Calls `asking`, which shows a modal dialog of type D and waits in it; once that dialog is
// the visible modal one, runs `act` on it.  A dialog still standing after `act` is rejected, so
// that `asking` returns, and with IfDialogStays::Fail fails the test.  A dialog that never
// comes fails the test.
template <class D>
void WithRealDialog(const std::function<void()>& asking, const std::function<void(D&)>& act,
                    IfDialogStays ifItStays) {
  bool seen = false;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    look.setInterval(10);
    auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    look.stop();
    seen = true;
    QPointer<D> watched = dialog;
    act(*dialog);
    if (watched && watched->isVisible()) {
      if (ifItStays == IfDialogStays::Fail) ADD_FAILURE() << "the dialog stayed";
      watched->reject();
    }
  });
  look.start(0);
  asking();
  EXPECT_TRUE(seen) << "no dialog came";
}
