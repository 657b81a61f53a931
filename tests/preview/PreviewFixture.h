// Widget tests of the preview: the main window's rows set through its controls, the preview
// opened through the main window's Preview button, and paints drawn onto plain pictures.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QRect>
#include <QTest>
#include <QWidget>

#include "MainWindowFixture.h"
#include "PreviewRows.h"
#include "app/Main.h"
#include "gui/Picture.h"
#include "preview/Preview.h"

namespace preview::testing {

// What canvas n's Paint handler draws, on a transparent picture of the display's size.
inline rt::Ref<Picture> PaintCanvas(Preview& p, int n) {
  auto surface = rt::New<Picture>(kDisplayWidth, kDisplayHeight);
  Canvas& canvas = p.MessageCanvas(n);
  canvas.Paint(canvas, surface->Graphics());
  return surface;
}

inline bool AnythingDrawn(const Picture& pic, QRect area) {
  const QImage& image = pic.NativeImage();
  area = area.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) return true;
  return false;
}

// Whether the area of pic at (x, y) holds exactly the glyph picture.
inline bool ShowsGlyph(const Picture& pic, int x, int y, const rt::Ref<Picture>& glyph) {
  if (!glyph) return false;
  const QImage want = glyph->NativeImage().convertToFormat(QImage::Format_RGB32);
  const QImage got = pic.NativeImage()
                         .copy(x, y, want.width(), want.height())
                         .convertToFormat(QImage::Format_RGB32);
  return got == want;
}

// One tick of the preview's timer, then the repaint it asked for, through the toolkit.  No
// events are processed, so a real timer, running since Start, cannot slip a tick in between.
inline void Tick(Preview& p, int n = 1) {
  for (int i = 0; i < n; ++i) {
    p.Timer1_Action(p.Timer1());
    for (int c = 1; c <= kMessageCount; ++c)
      if (p.MessageCanvas(c).Visible()) p.MessageCanvas(c).Refresh();
  }
}

// Ticks until the current message hands over to another; how many it took.
inline int TicksOfCurrentMessage(Preview& p, int limit = 10000) {
  const int k = p.tokenCurrentPlayMsg;
  int n = 0;
  for (; p.tokenCurrentPlayMsg == k && n < limit; ++n) Tick(p);
  return n;
}

class PreviewFixture : public MainWindowFixture {
 public:
  // The preview asks nothing; a dialog here is a fault, and must not hang the test.
  PreviewFixture() { dialogs.refuseAll = true; }

  // The main window's Preview button, then the window it shows.  A new window is waited for
  // until it is on screen, so that its canvases paint; an open one is taken as it is, without
  // processing events.
  Preview& PressPreview() {
    const bool isNew = OpenPreviewWindow() == nullptr;
    Main::Instance().Btn_PreView().Push();
    Preview* p = OpenPreviewWindow();
    if (!p) throw std::runtime_error("no preview window");
    if (isNew) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(p->NativeContentArea()->window()));
    }
    return *p;
  }
  // A new preview window, in the state a first press of the Preview button gives.
  Preview& FreshPreview() {
    if (Preview* old = OpenPreviewWindow()) {
      old->Close();
      QApplication::processEvents();  // the closed window is destroyed
    }
    return PressPreview();
  }
};

}  // namespace preview::testing
