// The picture resources and the glyph tables.  What a resource keeps lasts for the process, so
// each case here needs a process of its own, as CTest runs them; run together in one process
// only the first case runs and the others are skipped.
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "PreviewFixture.h"
#include "preview/ImageList.h"
#include "preview/PictureResources.h"

namespace preview::testing {
namespace {

namespace fs = std::filesystem;

class PictureResourcesTest : public PreviewTest {
 protected:
  void SetUp() override {
    static bool used = false;
    if (std::exchange(used, true)) GTEST_SKIP() << "needs a fresh process";
    PreviewTest::SetUp();
    Picture::SetOpenObserver([this](const String& name) { opened_.push_back(name); });
  }
  void TearDown() override {
    Picture::SetOpenObserver({});
    PreviewTest::TearDown();
  }
  int Opens(const String& name) const {
    return int(std::count(opened_.begin(), opened_.end(), name));
  }

  std::vector<String> opened_;
};

std::vector<String> FontFiles(char font) {
  std::vector<String> names;
  for (int code = 32; code <= 90; ++code) names.push_back(font + std::to_string(code) + ".jpg");
  return names;
}

TEST_F(PictureResourcesTest, AnAccessorOpensItsFileOnceAndHandsOutTheSamePicture) {
  const rt::Ref<Picture> first = b65();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Width(), 140);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(b65().get(), first.get());
  EXPECT_EQ(Opens("b65.jpg"), 1);
  EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(PictureResourcesTest, AMissingGlyphIsTriedOnEveryCallAndKeptOnceItOpens) {
  const fs::path shipped = rt::ResourceFolder();
  const fs::path folder =
      fs::temp_directory_path() / ("tde-preview-res-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  rt::SetResourceFolder(folder);

  for (int i = 0; i < 3; ++i) EXPECT_FALSE(s33());
  EXPECT_EQ(Opens("s33.jpg"), 3);
  auto drawnWithout = Preview::makeMsgImageSmallFont("!");
  EXPECT_FALSE(AnythingDrawn(*drawnWithout, QRect(0, 0, 80, 140)))
      << "an empty picture draws nothing";

  fs::copy_file(shipped / "s33.jpg", folder / "s33.jpg");
  const rt::Ref<Picture> kept = s33();
  ASSERT_TRUE(kept);
  EXPECT_EQ(Opens("s33.jpg"), 5);  // one more through the table above, one now
  fs::remove(folder / "s33.jpg");
  EXPECT_EQ(s33().get(), kept.get());
  EXPECT_EQ(Opens("s33.jpg"), 5);
  rt::SetResourceFolder(shipped);
  fs::remove_all(folder);
}

TEST_F(PictureResourcesTest, TheFirstBigFontTableOpensTheWholeFontInCodeOrderAndNothingElse) {
  const auto table = ImageList_BigFont();
  EXPECT_EQ(opened_, FontFiles('b'));
  opened_.clear();
  const auto again = ImageList_BigFont();
  EXPECT_TRUE(opened_.empty());

  ASSERT_EQ(table->Count(), 59);
  for (int code = 32; code <= 90; ++code) {
    EXPECT_EQ(table->Key(code - 32).StringValue(), String(1, char(code)));
    EXPECT_EQ(table->Value(String(1, char(code))).ObjectValue().get(),
              again->Value(String(1, char(code))).ObjectValue().get());
  }
  EXPECT_NE(table.get(), again.get());
  EXPECT_EQ(table->Value(" ").ObjectValue().get(), b32().get());
  EXPECT_EQ(table->Value("A").ObjectValue().get(), b65().get());
  EXPECT_EQ(table->Value("Z").ObjectValue().get(), b90().get());
  EXPECT_EQ(table->Value("a").ObjectValue().get(), b65().get());
  EXPECT_FALSE(table->HasKey("["));

  table->Remove("A");
  table->Value("B", rt::Variant(b90()));
  const auto later = ImageList_BigFont();
  EXPECT_EQ(later->Value("A").ObjectValue().get(), b65().get());
  EXPECT_EQ(later->Value("B").ObjectValue().get(), b66().get());
}

TEST_F(PictureResourcesTest, DrawingOneSmallCharacterLoadsTheSmallFontOnly) {
  const auto pic = Preview::makeMsgImageSmallFont("A");
  EXPECT_EQ(opened_, FontFiles('s'));
  const auto table = ImageList_SmallFont();
  EXPECT_EQ(table->Value("0").ObjectValue().get(), s48().get());
  EXPECT_EQ(opened_.size(), 59u);
}

TEST_F(PictureResourcesTest, PreviewWindowsShareTheKeptBackdrops) {
  Main::Instance().Btn_PreView().Push();
  Preview* first = OpenPreviewWindow();
  ASSERT_NE(first, nullptr);
  const Picture* body = first->Backdrop().get();
  const Picture* board = first->Canvas1().Backdrop().get();
  ASSERT_NE(body, nullptr);
  ASSERT_NE(board, nullptr);
  first->Btn_Close().Push();
  Main::Instance().Btn_PreView().Push();
  Preview* second = OpenPreviewWindow();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Backdrop().get(), body);
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(second->MessageCanvas(n).Backdrop().get(), board);
  EXPECT_EQ(Opens("sign_body_3.jpg"), 1);
  EXPECT_EQ(Opens("background.jpg"), 1);
}

}  // namespace
}  // namespace preview::testing
