/*
 * Returns the registered application object as an App, throwing when the cast fails.
 */
#include "app/App.h"

#include "runtime/Exceptions.h"
#include "runtime/Runtime.h"

rt::Ref<App> App::Instance() {
  rt::Ref<App> app = rt::Cast<App>(rt::getAppObject());
  if (!app) throw rt::IllegalCastException();
  return app;
}
