// The pictures the build draws: every file the program opens by name, at the size the drawing
// code gives it, so that glyphs fill their cells exactly.
#include <gtest/gtest.h>

#include <QImageReader>
#include <QSize>

#include "runtime/Runtime.h"

namespace {

QSize SizeOf(const std::string& name) {
  QImageReader reader(QString::fromStdString((rt::ResourceFolder() / name).string()));
  return reader.canRead() ? reader.size() : QSize();
}

TEST(Artwork, EveryPictureIsThereAtItsSize) {
  EXPECT_EQ(SizeOf("sign_body_3.jpg"), QSize(605, 390));
  EXPECT_EQ(SizeOf("background.jpg"), QSize(560, 140));
  EXPECT_EQ(SizeOf("ZQ_Logo_sm.png"), QSize(500, 124));
  const std::string wide = "MW@*&";
  for (int code = 32; code <= 90; ++code) {
    const std::string n = std::to_string(code);
    EXPECT_EQ(SizeOf("b" + n + ".jpg"), QSize(140, 140)) << code;
    const int w = wide.find(char(code)) != std::string::npos ? 100 : 80;
    EXPECT_EQ(SizeOf("s" + n + ".jpg"), QSize(w, 140)) << code;
  }
}

}  // namespace
