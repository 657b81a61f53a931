// What the display area shows, tick by tick, for a few message sets: each frame is taken from
// the window's backing store after the tick's repaint has gone through the toolkit, and
// compared with a fingerprint pinned from what the program showed before (with the artwork
// that the build draws).  However the message pictures are made or painted, every one of these
// frames must stay as it is.
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <cinttypes>
#include <cstdio>

#include "PreviewFixture.h"

namespace preview::testing {
namespace {

// FNV-1a over the opaque colours of each pixel.
uint64_t Fingerprint(const QImage& shown) {
  const QImage rgb = shown.convertToFormat(QImage::Format_RGB32);
  uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      const QRgb c = line[x] & 0xFFFFFFu;
      for (int shift = 0; shift < 24; shift += 8) {
        h ^= (c >> shift) & 0xFF;
        h *= 1099511628211ull;
      }
    }
  }
  return h;
}

// Lets the toolkit carry out every repaint asked for so far: a canvas shown for the first time
// needs more than one pass.
void SettleRepaints() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The display area as the screen shows it now.
QImage ShownDisplayArea(Preview& p) {
  QWidget* top = p.NativeContentArea()->window();
  const QPoint at = p.NativeContentArea()->mapTo(top, QPoint(20, 80));
  const QPixmap shown = top->windowHandle()->screen()->grabWindow(top->winId(), at.x(), at.y(),
                                                                  kDisplayWidth, kDisplayHeight);
  return shown.toImage();
}

struct FrameSet {
  const char* name;
  std::vector<RowSetup> rows;  // rows 0 on; the others empty and cleared
  std::vector<int> ticks;      // the ticks after which the frame is taken, ascending
  std::vector<uint64_t> want;  // one fingerprint per tick
};

const String kLongBig = "WELCOME TO TARROWICK SALE";

std::vector<FrameSet> Sets() {
  std::vector<RowSetup> eightBig;
  const char* texts[] = {"WELCOME TO TARROWICK SALE", "OPEN 7 DAYS 9AM TO 9PM!!!",
                         "FRESH COFFEE & HOT MUFFIN", "BUY 2 GET 1 FREE TODAY @5",
                         "ASK ABOUT OUR WEEKLY DEAL", "*** GRAND REOPENING *** ",
                         "12345678901234567890ABCDE", "THANK YOU - COME AGAIN :)"};
  for (const char* t : texts) eightBig.push_back(Scrolls(t, "Fast", "Big"));
  return {
      {"eight rows of 25 big characters scrolling fast",
       eightBig,
       {1, 2, 3, 20, 36, 37, 100, 200, 250, 254, 255, 256, 257, 300, 400, 509, 510, 511, 600},
       {0xd64b57d03cfd6b5au, 0xa256bfd84111a86bu, 0x7446a34ab8727dffu, 0xd5714e45419c484bu,
        0x16a55165c9a05b4fu, 0x80986ce59681e27cu, 0x735dc41fa6305ac8u, 0x02809b5f2b54586fu,
        0x1e0f467bffce53efu, 0x27c73b61d984cbdbu, 0x27c73b61d984cbdbu, 0xedeb8aca35ae721cu,
        0x7c3fff2c46f0cc26u, 0x0887c73969aee0bdu, 0xeab0475a424fb8c0u, 0x27c73b61d984cbdbu,
        0x27c73b61d984cbdbu, 0xde8b759fecd337dcu, 0x5fde3f338df18c46u}},
      {"small font: wide characters, lower case, characters without a glyph",
       {Scrolls("MW@*& mixed Case wave", "Medium", "Small"), Scrolls("", "Fast", "Small"),
        Scrolls("DISABLED", "Fast", "Small", false),
        Scrolls("A[\xC3\x89"
                "b{z~",
                "Slow", "Small"),
        Scrolls("a[\xC3\x89"
                "B",
                "Fast", "Big")},
       {1, 5, 30, 60, 120, 150, 151, 152, 153, 154, 155, 160, 260, 300, 310, 330, 340, 350, 360},
       {0xfc2d580e043b8de1u, 0x1950a51155673a25u, 0xa05c7ff2af8cbff5u, 0xf35be75759a0baedu,
        0x7a3711c15a587904u, 0x7ca4383254fa40cau, 0x82089a4bd15cb370u, 0xc587d4a80f953152u,
        0x46ab9a38fa866c1eu, 0x6118d3e10d8958bbu, 0x2d64bf4c92f4801bu, 0x93190162a6594c6fu,
        0xfdbe3117e807c414u, 0x27c73b61d984cbdbu, 0x9bad307f60e02939u, 0xf0ca2356fb3375bau,
        0xc78783b9a511cebeu, 0x0de52ae3a87d4bdeu, 0xb2ff11155886dcfau}},
      {"holds in both fonts, narrower and wider than the display",
       {Holds("SALE", "1 sec", "Big"), Holds("OPEN", "1 sec", "Small"),
        Holds("HELLO", "1 sec", "Big"), Holds("MW@*&", "1 sec", "Small"),
        Holds("AB", "2 sec", "Big"), Holds(kLongBig, "1 sec", "Big"), Holds(" ", "1 sec", "Small"),
        Holds("ZZZZZZZ", "1 sec", "Small")},
       {1, 2, 21, 22, 23, 43, 44, 45, 64, 65, 66, 86, 87, 88, 129, 130, 150, 151, 172, 194, 195},
       {0x082d37091d6cae21u, 0x082d37091d6cae21u, 0xa488848f168e454cu, 0xf8496c8f48f5a7ecu,
        0xf8496c8f48f5a7ecu, 0x86bb496f9ac52f6bu, 0x86bb496f9ac52f6bu, 0x86bb496f9ac52f6bu,
        0xcc4eadc20fa01621u, 0xcc4eadc20fa01621u, 0xcc4eadc20fa01621u, 0x929e0063a423e2d3u,
        0x929e0063a423e2d3u, 0x929e0063a423e2d3u, 0xb470149622e52055u, 0xb470149622e52055u,
        0xaf0db105cbc40d2fu, 0xaf0db105cbc40d2fu, 0x254bf94be7ac3abau, 0x082d37091d6cae21u,
        0x082d37091d6cae21u}},
      {"long texts: 25 wide small characters, a scroll after a hold",
       {Scrolls("WWWWWWWWWWWWWWWWWWWWWWWWW", "Fast", "Small"), Holds("MAW", "1 sec", "Small"),
        Scrolls(kLongBig, "Medium", "Big")},
       {1, 40, 80, 190, 191, 192, 193, 212, 213, 214, 300, 500, 722, 723, 724, 725},
       {0x323636fb5afeba60u, 0x643b013e9fbf1407u, 0x6e103c837e0c7c19u, 0xf28a4685715a5edau,
        0x99b247afd8788c94u, 0x27c73b61d984cbdbu, 0x27c73b61d984cbdbu, 0xcc05000d8f796c93u,
        0xcc05000d8f796c93u, 0xa488848f168e454cu, 0xae1ea60781c3ff70u, 0x03c33bc15532a9c6u,
        0x27c73b61d984cbdbu, 0x27c73b61d984cbdbu, 0x27c73b61d984cbdbu, 0x27c73b61d984cbdbu}},
      {"no usable row: every canvas shows its backdrop in turn",
       {Scrolls("", "Fast", "Small"), Holds("TEXT", "1 sec", "Big", false)},
       {1, 2, 3, 8, 9},
       {0x27c73b61d984cbdbu, 0x27c73b61d984cbdbu, 0x27c73b61d984cbdbu, 0x27c73b61d984cbdbu,
        0x27c73b61d984cbdbu}},
  };
}

class CanvasFrames : public PreviewFixture {};

TEST_F(CanvasFrames, EveryFrameIsShownAsBefore) {
  for (const FrameSet& set : Sets()) {
    for (int r = 0; r < kMessageCount; ++r)
      SetRow(r, r < int(set.rows.size()) ? set.rows[r] : Scrolls("", "Fast", "Small", false));
    Preview& p = PressPreview();
    // Ticks by hand with the timer off, so that no real tick slips in; each tick's repaint
    // then goes through the toolkit as the timer's would.
    std::vector<uint64_t> got;
    int tick = 0;
    for (int want : set.ticks) {
      while (tick < want) {
        p.Timer1_Action(p.Timer1());
        SettleRepaints();
        ++tick;
      }
      const QImage shown = ShownDisplayArea(p);
      ASSERT_EQ(shown.size(), QSize(kDisplayWidth, kDisplayHeight)) << set.name;
      got.push_back(Fingerprint(shown));
    }
    std::string listing;
    for (uint64_t h : got) {
      char b[32];
      std::snprintf(b, sizeof b, "0x%016" PRIx64 "u, ", h);
      listing += b;
    }
    EXPECT_EQ(got, set.want) << set.name << "\n  frames now: {" << listing << "}";
    p.Close();
    QApplication::processEvents();
  }
}

}  // namespace
}  // namespace preview::testing
