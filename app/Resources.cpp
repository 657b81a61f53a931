/*
 * Serves the small logo through one PictureResource, built on the first call and kept.
 */
#include "app/Resources.h"

#include "gui/PictureResource.h"

rt::Ref<Picture> ZQ_Logo_sm() {
  static PictureResource logo("ZQ_Logo_sm.png");
  return logo.Get();
}
