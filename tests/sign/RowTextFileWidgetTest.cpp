// Row texts through File > Open and File > Save as the menu handlers run them: a text of any
// length is kept whole, and the file-name line shows the path as it is.
#include <filesystem>

#include "MainWindowFixture.h"
#include "TempFolder.h"
#include "files/MessageLine.h"

namespace {

namespace fs = std::filesystem;
using testfiles::ReadBytes;
using testfiles::WriteBytes;

class RowFile : public MainWindowFixture {
 public:
  testfiles::TempFolder dir;
};

std::string Lines(const std::string& firstText) {
  std::string out = "1|1 sec|3|1|Scroll|" + firstText + "|1\n";
  for (int i = 2; i <= 8; ++i) out += std::to_string(i) + "|1 sec|3|1|Scroll||0\n";
  return out;
}

// A row far beyond the field's limit, as long as the reader's line bound lets it be.
TEST_F(RowFile, TheLongestRowAFileCanHoldSurvivesOpenAndSaveByteForByte) {
  const size_t length = files::kMaxLineBytes - Lines("").find('\n');
  std::string text;
  for (size_t i = 0; i < length; ++i) text += char('A' + i % 26);
  const std::string file = Lines(text);
  WriteBytes(dir / "long.qmx", file);

  dialogs.paths = {(dir / "long.qmx").string()};
  w._FileOpen_Action();
  ASSERT_TRUE(dialogs.Messages().empty());
  EXPECT_EQ(size_t(Len(Text(0))), length);
  EXPECT_EQ(Text(0), text);

  dialogs.paths = {(dir / "saved.qmx").string()};
  w._FileSave_Action();
  EXPECT_TRUE(dialogs.Messages().empty());
  EXPECT_EQ(ReadBytes(dir / "saved.qmx"), file);
}

TEST_F(RowFile, TheFileNameLineShowsALoneAmpersandOfThePath) {
  fs::create_directory(dir / "R&D");
  const fs::path file = dir / "R&D" / "x.qmx";
  WriteBytes(file, Lines("SALE"));
  dialogs.paths = {file.string()};
  w._FileOpen_Action();
  const String line = "File Opened: " + file.string();
  EXPECT_EQ(w.Lbl_FileName().Text(), line);
  EXPECT_EQ(w.Lbl_FileName().DisplayedText(), line);
  EXPECT_EQ(Text(0), "SALE");
}

}  // namespace
