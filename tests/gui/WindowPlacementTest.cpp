// The first place of a window opened over another: centred on it, and moved only as far as it
// takes to lie wholly on the screen's free area.
#include <gtest/gtest.h>

#include "gui/detail/WindowPlacement.h"

namespace {

struct Case {
  const char* what;
  QRect over;
  QSize content;
  QRect screen;
  QPoint expected;  // the frame's top-left corner
};

TEST(WindowPlacement, CentredOnItsWindowAndWhollyOnTheScreen) {
  const QMargins frame(1, 20, 1, 1);  // a title bar and thin borders
  const QRect screen(0, 0, 1400, 1000);
  const Case cases[] = {
      {"centred", {240, 250, 922, 497}, {605, 390}, screen, {397, 293}},
      {"past the right and bottom edges", {900, 700, 922, 497}, {605, 390}, screen, {793, 589}},
      {"past the left and top edges", {-500, -300, 922, 497}, {605, 390}, screen, {0, 0}},
      {"a panel at the top", {0, 0, 600, 300}, {605, 390}, {0, 30, 1400, 970}, {0, 30}},
      {"a screen to the right",
       {1500, 100, 922, 497},
       {605, 390},
       {1400, 0, 1024, 600},
       {1657, 143}},
      {"larger than the screen", {0, 0, 800, 500}, {1200, 900}, {0, 0, 1024, 600}, {0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fw::CentredOver(c.over, c.content, frame, c.screen), c.expected) << c.what;
}

}  // namespace
