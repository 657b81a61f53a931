// The application object.
#pragma once

#include "gui/Application.h"

class App : public Application {
 public:
  std::string ClassName() const override { return "App"; }
  void Constructor() {}

  // The application object that start-up registered, checked to be an App.
  static rt::Ref<App> Instance();
};
