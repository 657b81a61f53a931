// Drives the platform's main run loop (CFRunLoopGetMain) from the Qt event loop, so that the
// plug-ins' run-loop sources fire on the main thread between the program's other events, also
// while a modal window or a menu is open (then in the modal mode, where sources added in the
// common modes fire and those added to the default mode wait).
#pragma once

#include <memory>

class MainRunLoopBridge {
 public:
  // Needs the Qt application object; lives no longer than it.
  MainRunLoopBridge();
  ~MainRunLoopBridge();
  MainRunLoopBridge(const MainRunLoopBridge&) = delete;
  MainRunLoopBridge& operator=(const MainRunLoopBridge&) = delete;

  // Performs what is ready now and watches again.  The bridge calls it itself whenever a
  // watched descriptor is ready or the next timer is due.
  void Service();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
