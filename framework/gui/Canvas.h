// A drawing surface: its Backdrop is drawn first, then its Paint event draws over it.
#pragma once

#include "gui/Control.h"
#include "gui/Picture.h"
#include "runtime/Object.h"

class Graphics;
class Picture;

class Canvas : public RectControl {
 public:
  explicit Canvas(int index = -1);
  ~Canvas() override;
  rt::Ref<Picture> Backdrop() const;
  void SetBackdrop(rt::Ref<Picture> p);
  // Design settings that the windows' layouts apply as the system names them; a Qt widget
  // already paints double-buffered over its backdrop and takes no focus, so they change nothing.
  void SetTransparent(bool) {}
  void SetDoubleBuffer(bool) {}
  void SetEraseBackground(bool) {}
  void SetAcceptFocus(bool) {}
  void SetUseFocusRing(bool) {}
  void SetAcceptTabs(bool) {}

  std::function<void(Canvas&, Graphics& g)> Paint;

 private:
  rt::Ref<Picture> backdrop_;
};
