// The preview playing on its real 40 ms timer for a few seconds, with frames of the window
// saved as it goes (preview-frames/ in the test's working folder) for people to look at.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QWidget>

#include "PreviewFixture.h"

namespace preview::testing {
namespace {

class PreviewRun : public PreviewFixture {};

// Whether the display area of the frame shows lit (bright red) LEDs.
bool ShowsLitLeds(const QImage& frame) {
  for (int y = 80; y < 220; y += 2)
    for (int x = 20; x < 580; x += 2) {
      const QRgb c = frame.pixel(x, y);
      if (qRed(c) > 200 && qGreen(c) < 140) return true;
    }
  return false;
}

TEST_F(PreviewRun, PlaysTheRowsInTurnOnTheRealTimer) {
  SetRow(0, Scrolls("HELLO", "Fast", "Small"));
  SetRow(2, Holds("HI", "1 sec", "Big"));
  Preview& p = PressPreview();
  p.Btn_Start_Stop().Push();

  QDir frames(QDir::current().filePath("preview-frames"));
  frames.removeRecursively();
  ASSERT_TRUE(QDir::current().mkpath("preview-frames"));

  std::vector<int> scrollPositions;
  bool sawHold = false, sawLitScroll = false, sawLitHold = false, sawWrap = false;
  int frameNo = 0;
  int lastToken = p.tokenCurrentPlayMsg;
  QElapsedTimer clock;
  clock.start();
  // One cycle is 89 ticks (3.56 s); a loaded machine gets some slack before the test gives up.
  while (clock.elapsed() < 12000 && !(sawHold && sawWrap)) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (clock.elapsed() < frameNo * 150) continue;
    const QImage frame = p.NativeContentArea()->grab().toImage();
    frame.save(frames.filePath(QString("frame-%1.png").arg(frameNo++, 3, 10, QChar('0'))));
    if (!sawHold && p.tokenCurrentPlayMsg == 1 && VisibleCanvas(p) == 1) {
      scrollPositions.push_back(p.xpos);
      sawLitScroll |= p.xpos < 400 && ShowsLitLeds(frame);
    }
    if (p.tokenCurrentPlayMsg == 3 && VisibleCanvas(p) == 3) {
      sawHold = true;
      sawLitHold |= ShowsLitLeds(frame);
    }
    sawWrap |= sawHold && p.tokenCurrentPlayMsg == 1 && lastToken != 1;
    lastToken = p.tokenCurrentPlayMsg;
  }
  EXPECT_TRUE(sawHold);
  EXPECT_TRUE(sawWrap) << "message 8 is followed by message 1";
  EXPECT_TRUE(sawLitScroll);
  EXPECT_TRUE(sawLitHold);
  ASSERT_GE(scrollPositions.size(), 3u);
  EXPECT_TRUE(std::is_sorted(scrollPositions.rbegin(), scrollPositions.rend()));
  for (int x : scrollPositions) EXPECT_EQ((560 - x) % 16, 0);

  p.Btn_Start_Stop().Push();
  EXPECT_EQ(p.Timer1().Mode(), 0);
  const int token = p.tokenCurrentPlayMsg, x = p.xpos;
  QElapsedTimer quiet;
  quiet.start();
  while (quiet.elapsed() < 200) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(p.tokenCurrentPlayMsg, token);
  EXPECT_EQ(p.xpos, x) << "no tick after Stop";
}

}  // namespace
}  // namespace preview::testing
