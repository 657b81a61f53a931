// Widget tests of the program run with the application object that start-up makes.
#pragma once

#include <gtest/gtest.h>

#include "app/Startup.h"
#include "gui/Dialogs.h"
#include "runtime/Runtime.h"

class AppTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!rt::getAppObject()) _NewAppInstance();
  }
  void TearDown() override { SetDialogHandler({}); }
};
