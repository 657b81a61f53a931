// A picture file of the resource folder, opened on first use and kept for the rest of the
// run.  A file that does not open is tried again on the next use.
#pragma once

#include "gui/Picture.h"

class PictureResource {
 public:
  explicit constexpr PictureResource(const char* fileName) : fileName_(fileName) {}
  // The kept picture, with a reference of the caller's own; Nil while the file won't open.
  rt::Ref<Picture> Get() {
    if (pic_) return pic_;
    pic_ = Picture::_OpenFromApp(fileName_);
    return pic_;
  }
  // Lets the kept picture go: the next use opens the file again.
  void Forget() { pic_ = nullptr; }

 private:
  const char* fileName_;
  rt::Ref<Picture> pic_;
};
