// The toolkit's application object: every event that the toolkit delivers passes through its
// notify, so this is where the program sees each event before any widget does, and where an
// exception out of an event's delivery is caught before it can cross the toolkit's event loop.
#pragma once

#include <QApplication>

namespace fw {

class ToolkitApplication : public QApplication {
 public:
  // Installs the application-wide filters too: the keyboard state that Keyboard reads and the
  // keys taken while a popup holds the keyboard.
  ToolkitApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* e) override;

 private:
  bool Deliver(QObject* receiver, QEvent* e);
};

}  // namespace fw
