// The picture resources and the glyph tables.  What a resource keeps lasts for the process, so
// each case starts with every resource emptied, as in a program that has opened no picture.
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "PreviewFixture.h"
#include "preview/ImageList.h"
#include "preview/PictureResources.h"
#include "runtime/Runtime.h"

namespace preview::testing {
namespace {

namespace fs = std::filesystem;

// Records the name of every file Picture opens, so a test can count the opens of each file.
class PictureResources : public PreviewFixture {
 protected:
  // Kept pictures are forgotten before the base setup runs. The observer is installed after it, so
  // only opens made in the test body are counted.
  void SetUp() override {
    ForgetKeptPictures();
    PreviewFixture::SetUp();
    Picture::SetOpenObserver([this](const String& name) { opened_.push_back(name); });
  }
  // The observer is removed first, so nothing the base teardown opens reaches opened_.
  void TearDown() override {
    Picture::SetOpenObserver({});
    PreviewFixture::TearDown();
  }
  int Opens(const String& name) const {
    return int(std::count(opened_.begin(), opened_.end(), name));
  }

  std::vector<String> opened_;
};

// The names of one font's 59 glyph files, codes 32 to 90; 'b' gives "b32.jpg" through "b90.jpg".
std::vector<String> FontFiles(char font) {
  std::vector<String> names;
  for (int code = 32; code <= 90; ++code) names.push_back(font + std::to_string(code) + ".jpg");
  return names;
}

TEST_F(PictureResources, AnAccessorOpensItsFileOnceAndHandsOutTheSamePicture) {
  const rt::Ref<Picture> first = b65();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Width(), 140);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(b65().get(), first.get());
  EXPECT_EQ(Opens("b65.jpg"), 1);
  EXPECT_EQ(opened_.size(), 1u);
}

// A resource folder of the test's own, empty at first; the shipped one again at the end.
class EmptyResourceFolder {
 public:
  // The process id keeps concurrent test runs apart, and remove_all clears anything left by an
  // earlier run with the same id.
  EmptyResourceFolder()
      : shipped_(rt::ResourceFolder()),
        folder_(fs::temp_directory_path() / ("tde-preview-res-" + std::to_string(::getpid()))) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    rt::SetResourceFolder(folder_);
  }
  // The shipped folder is put back before this one is deleted, so later lookups resolve against
  // the shipped files again.
  ~EmptyResourceFolder() {
    rt::SetResourceFolder(shipped_);
    fs::remove_all(folder_);
  }
  void Ship(const char* name) const { fs::copy_file(shipped_ / name, folder_ / name); }
  void Remove(const char* name) const { fs::remove(folder_ / name); }

 private:
  fs::path shipped_, folder_;
};

// Each failed call tries the file again: three calls make three opens, and drawing "!" makes a
// fourth. The accessor that succeeds is the fifth. After that the kept picture is returned even
// with the file gone, and no further open is made.
TEST_F(PictureResources, AMissingGlyphIsTriedOnEveryCallAndKeptOnceItOpens) {
  const EmptyResourceFolder folder;

  for (int i = 0; i < 3; ++i) EXPECT_FALSE(s33());
  EXPECT_EQ(Opens("s33.jpg"), 3);
  auto drawnWithout = Preview::makeMsgImageSmallFont("!");
  EXPECT_FALSE(AnythingDrawn(*drawnWithout, QRect(0, 0, 80, 140)))
      << "an empty picture draws nothing";

  folder.Ship("s33.jpg");
  const rt::Ref<Picture> kept = s33();
  ASSERT_TRUE(kept);
  EXPECT_EQ(Opens("s33.jpg"), 5);  // one more through the table above, one now
  folder.Remove("s33.jpg");
  EXPECT_EQ(s33().get(), kept.get());
  EXPECT_EQ(Opens("s33.jpg"), 5);
}

// The layout does not wait for glyphs, so the picture is 160 wide, two 80-wide cells, even while
// nothing can be drawn. Each later paint picks up whichever glyph has opened by then: A at x 200,
// then B at x 280, one cell later.
TEST_F(PictureResources, AGlyphThatOpensWhileTheRowPlaysShowsAtTheNextPaint) {
  const EmptyResourceFolder folder;
  SetRow(0, Holds("AB", "1 sec", "Small"));
  Preview& p = PressPreview();
  auto without = PaintCanvas(p, 1);
  EXPECT_EQ(p.txtImageW, 160);
  EXPECT_FALSE(AnythingDrawn(*without, QRect(0, 0, 560, 140)));
  folder.Ship("s65.jpg");
  auto with = PaintCanvas(p, 1);
  EXPECT_TRUE(ShowsGlyph(*with, 200, 0, s65()));
  EXPECT_FALSE(AnythingDrawn(*with, QRect(280, 0, 80, 140))) << "B has not opened";
  folder.Ship("s66.jpg");
  EXPECT_TRUE(ShowsGlyph(*PaintCanvas(p, 1), 280, 0, s66()));
}

// The first table opens all 59 big files in code order. A second table opens nothing and is a
// distinct object holding the same pictures. Lower case "a" maps to the "A" picture, "[" (code 91)
// has no entry, and edits to one table do not reach tables made later.
TEST_F(PictureResources, TheFirstBigFontTableOpensTheWholeFontInCodeOrderAndNothingElse) {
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

// Drawing a single character opens every small glyph file and no big one; the table afterwards
// opens nothing more, so the count stays at 59.
TEST_F(PictureResources, DrawingOneSmallCharacterLoadsTheSmallFontOnly) {
  const auto pic = Preview::makeMsgImageSmallFont("A");
  EXPECT_EQ(opened_, FontFiles('s'));
  const auto table = ImageList_SmallFont();
  EXPECT_EQ(table->Value("0").ObjectValue().get(), s48().get());
  EXPECT_EQ(opened_.size(), 59u);
}

// A second preview window reuses the backdrops kept by the first, for its body and for all eight
// canvases, so each backdrop file is opened once across both windows.
TEST_F(PictureResources, PreviewWindowsShareTheKeptBackdrops) {
  w.Btn_PreView().Push();
  Preview* first = OpenPreviewWindow();
  ASSERT_NE(first, nullptr);
  const Picture* body = first->Backdrop().get();
  const Picture* board = first->Canvas1().Backdrop().get();
  ASSERT_NE(body, nullptr);
  ASSERT_NE(board, nullptr);
  first->Btn_Close().Push();
  w.Btn_PreView().Push();
  Preview* second = OpenPreviewWindow();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Backdrop().get(), body);
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(second->MessageCanvas(n).Backdrop().get(), board);
  EXPECT_EQ(Opens("sign_body_3.jpg"), 1);
  EXPECT_EQ(Opens("background.jpg"), 1);
}

}  // namespace
}  // namespace preview::testing
