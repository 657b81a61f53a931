// The preview window's handlers: Start/Stop, Close, the playback tick and the canvases' paints.
#include "app/Main.h"
#include "preview/Preview.h"
#include "sign/MainRows.h"
#include "sign/StatusColors.h"

namespace {

constexpr const char* kNoMessage = "Please enter at least ONE message.";

// The main window's row as it stands now, asked for anew so that edits show at the next tick
// or paint.
sign::MessageRow RowNow(int row) { return sign::ReadMessageRow(Main::Instance(), row); }

}  // namespace

bool Preview::IsRowUsable(int row) { return preview::IsUsable(RowNow(row)); }

void Preview::Btn_Start_Stop_Action(PushButton& sender) {
  bool anyUsable = false;
  for (int row = 0; row < preview::kMessageCount && !anyUsable; ++row) anyUsable = IsRowUsable(row);
  if (!anyUsable) {
    // Refused whatever the caption says: a Stop while no row is usable leaves playback running.
    Lbl_PreviewError().SetText(kNoMessage);
    Lbl_PreviewError().SetTextColor(sign::kRed);
    return;
  }
  Lbl_PreviewError().SetText("");
  const String caption = sender.Caption();
  if (caption == "Start") {
    sender.SetCaption("Stop");
    Timer1().SetMode(Timer::ModeMultiple);
  } else if (caption == "Stop") {
    sender.SetCaption("Start");
    tokenCurrentPlayMsg = 1;
    for (int n = 1; n <= preview::kMessageCount; ++n) MessageCanvas(n).SetVisible(false);
    xpos = preview::kDisplayWidth;
    cntTimeElapse = 0;
    Timer1().SetMode(Timer::ModeOff);
  }
}

void Preview::Btn_Close_Action(PushButton&) { Instance().Close(); }

void Preview::Timer1_Action(Timer&) {
  const auto k = preview::TickMessage(*this);
  if (!k) return;
  Canvas& current = MessageCanvas(*k);
  current.Invalidate();
  for (int n = 1; n <= preview::kMessageCount; ++n) MessageCanvas(n).SetVisible(n == *k);
  if (preview::PlayTick(*this, RowNow(*k - 1)) == preview::TickResult::HoldEnded)
    current.SetVisible(false);
}

void Preview::PaintRow(int r, Graphics& g) {
  const sign::MessageRow row = RowNow(r);
  const auto font = preview::PaintFont(row);
  if (!font) return;
  const preview::GlyphRun& run = RunOf(r, *font, row.text);
  preview::PlacePicture(*this, run.Width(), row.effect);
  // What the row's message picture shows at (xpos, ypos), drawn without making the picture.
  run.Draw(g, xpos, ypos);
}

const preview::GlyphRun& Preview::RunOf(int r, preview::GlyphFont font, const String& text) {
  auto& run = runs_[size_t(r)];
  if (!run || !run->Complete() || !run->IsOf(font, text))
    run = std::make_unique<preview::GlyphRun>(font, text);
  return *run;
}

void Preview::Canvas1_Paint(Canvas&, Graphics& g) { PaintRow(0, g); }
void Preview::Canvas2_Paint(Canvas&, Graphics& g) { PaintRow(1, g); }
void Preview::Canvas3_Paint(Canvas&, Graphics& g) { PaintRow(2, g); }
void Preview::Canvas4_Paint(Canvas&, Graphics& g) { PaintRow(3, g); }
void Preview::Canvas5_Paint(Canvas&, Graphics& g) { PaintRow(4, g); }
void Preview::Canvas6_Paint(Canvas&, Graphics& g) { PaintRow(5, g); }
void Preview::Canvas7_Paint(Canvas&, Graphics& g) { PaintRow(6, g); }
void Preview::Canvas8_Paint(Canvas&, Graphics& g) { PaintRow(7, g); }
