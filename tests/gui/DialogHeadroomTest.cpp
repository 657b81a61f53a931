// A real dialog is built only when the memory it may need is there: short of it, asking fails
// with std::bad_alloc before any widget is made, since a widget whose construction runs out of
// memory part-way is left behind in the toolkit's list of every widget and crashes its next walk.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <fstream>
#include <new>

#include "Sanitized.h"
#include "gui/Dialogs.h"

namespace {

// While one lives, the address space is held to what is in use and `spare` bytes more, as
// `prlimit --as` holds a running program.
class AddressSpaceNearlyFull {
 public:
  explicit AddressSpaceNearlyFull(size_t spare) {
    ::getrlimit(RLIMIT_AS, &before_);
    size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    rlimit held = before_;
    held.rlim_cur = pages * size_t(::sysconf(_SC_PAGESIZE)) + spare;
    ::setrlimit(RLIMIT_AS, &held);
  }
  ~AddressSpaceNearlyFull() { ::setrlimit(RLIMIT_AS, &before_); }
  AddressSpaceNearlyFull(const AddressSpaceNearlyFull&) = delete;
  AddressSpaceNearlyFull& operator=(const AddressSpaceNearlyFull&) = delete;

 private:
  rlimit before_{};
};

TEST(DialogHeadroom, ShortOfMemoryARealDialogFailsBeforeAnyWidgetIsMade) {
  if (Sanitized()) GTEST_SKIP() << "the sanitizer's allocator reserves the address space";
  for (DialogRequest::Kind kind : {DialogRequest::Kind::Message, DialogRequest::Kind::SaveFile,
                                   DialogRequest::Kind::OpenFile}) {
    SCOPED_TRACE(int(kind));
    DialogRequest request;
    request.kind = kind;
    request.text = "Save file Faild!";
    // A dialog that shows all the same is taken away, so that the test goes on.
    bool shown = false;
    QTimer takeAway;
    QObject::connect(&takeAway, &QTimer::timeout, [&] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        shown = true;
        d->reject();
      }
    });
    takeAway.start(10);
    const qsizetype widgets = QApplication::allWidgets().size();
    {
      AddressSpaceNearlyFull full(size_t(1) << 20);
      EXPECT_THROW(RunDialog(request), std::bad_alloc);
    }
    EXPECT_FALSE(shown);
    EXPECT_EQ(QApplication::allWidgets().size(), widgets);
  }
}

}  // namespace
