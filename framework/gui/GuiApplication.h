// Brings up the GUI toolkit for the process and lends its event loop to the runtime.
#pragma once

#include <memory>

class GuiApplication {
 public:
  // argc and argv must outlive the object.
  GuiApplication(int& argc, char** argv);
  ~GuiApplication();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
