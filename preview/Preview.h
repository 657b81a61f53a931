// The preview window: a picture of the sign whose display area holds eight message canvases on
// top of one another, Start/Stop and Close buttons, and the 40 ms timer that plays each usable
// message row of the main window in turn.  It keeps no copy of the rows: its playback
// properties (inherited from PlaybackProperties) live here, and for each canvas the layout of
// the text it painted last, which a paint checks against the row as it reads it.
#pragma once

#include <array>
#include <memory>

#include "gui/Canvas.h"
#include "gui/Label.h"
#include "gui/Picture.h"
#include "gui/PushButton.h"
#include "gui/Timer.h"
#include "gui/Window.h"
#include "preview/GlyphRun.h"
#include "preview/Playback.h"

class Preview : public Window, public preview::PlaybackProperties {
 public:
  Preview();

  // The single instance: the open preview window, or a new one built, opened and shown now.
  static Preview& Instance();

  void Layout();
  void CreateControls();
  void _CreateControls0();

  PushButton& Btn_Start_Stop();
  PushButton& Btn_Close();
  Timer& Timer1();
  Canvas& Canvas1();
  Canvas& Canvas2();
  Canvas& Canvas3();
  Canvas& Canvas4();
  Canvas& Canvas5();
  Canvas& Canvas6();
  Canvas& Canvas7();
  Canvas& Canvas8();
  Label& Lbl_PreviewError();
  // Canvas number n, 1 to 8: the canvas of message n, which shows row n - 1.
  Canvas& MessageCanvas(int n);

  void Btn_Start_Stop_Action(PushButton& sender);
  void Btn_Close_Action(PushButton& sender);
  void Timer1_Action(Timer& sender);
  void Canvas1_Paint(Canvas& sender, Graphics& g);
  void Canvas2_Paint(Canvas& sender, Graphics& g);
  void Canvas3_Paint(Canvas& sender, Graphics& g);
  void Canvas4_Paint(Canvas& sender, Graphics& g);
  void Canvas5_Paint(Canvas& sender, Graphics& g);
  void Canvas6_Paint(Canvas& sender, Graphics& g);
  void Canvas7_Paint(Canvas& sender, Graphics& g);
  void Canvas8_Paint(Canvas& sender, Graphics& g);
  void Event_Open();

  // A message picture: the text's glyph pictures side by side, 140 pixels high.  They read and
  // write nothing of the window.  A paint draws the same glyphs straight onto its canvas
  // (GlyphRun) rather than making the whole picture first.
  static rt::Ref<Picture> makeMsgImageBigFont(const String& text);
  static rt::Ref<Picture> makeMsgImageSmallFont(const String& text);

  // Whether main-window row r (0 to 7) has text and its enable box checked, read now.
  static bool IsRowUsable(int row);

 private:
  void PaintRow(int row, Graphics& g);
  // The row's text laid out in its font, kept from paint to paint while text and font stay.
  const preview::GlyphRun& RunOf(int row, preview::GlyphFont font, const String& text);

  std::array<std::unique_ptr<preview::GlyphRun>, preview::kMessageCount> runs_;
};
