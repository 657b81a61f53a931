// Loses memory on purpose in a handler that Qt's event loop calls, as any handler of ours is
// called.  Under the sanitizers, with the project's leak suppressions, LeakSanitizer must report
// it: the suppressions may name system leaks only, never a library that calls back into our
// code (Qt, GLib's main loop).
#include <QCoreApplication>
#include <QTimer>

namespace {
int* volatile gSink;
}

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTimer::singleShot(0, &app, [&app] {
    gSink = new int[4];
    gSink = nullptr;
    app.quit();
  });
  return app.exec();
}
