// Row texts through File > Open and File > Save as the menu handlers run them: a text of any
// length is kept whole, and the file-name line shows the path as it is.
#include <algorithm>
#include <filesystem>

#include "BlankRowLines.h"
#include "MainWindowFixture.h"
#include "TempFolder.h"
#include "files/MainMessageFile.h"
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
  return "1|1 sec|3|1|Scroll|" + firstText + "|1\n" + testfiles::BlankRowLines(2);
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

// A hand-edited line may leave every field but the text empty, and the writer fills them in.
// Whatever the popups and the box hold, the row at the text bound is saved as a line the
// reader takes again; a byte more and the file is refused before any row changes.
TEST_F(RowFile, ARowThatOpensIsSavedAsALineThatOpensAgain) {
  const String text(files::kMaxTextBytes, 'Q');
  std::string minimal;
  for (int i = 0; i < 8; ++i) minimal += "|||||" + String(i == 0 ? text : "") + "|\n";
  WriteBytes(dir / "minimal.qmx", minimal);
  dialogs.paths = {(dir / "minimal.qmx").string()};
  w._FileOpen_Action();
  ASSERT_TRUE(dialogs.Messages().empty());
  ASSERT_EQ(Text(0), text);

  // Every row of every popup, read back from the window as the writer reads it.
  size_t longest = 0;
  for (int time = 0; time < w.ComboBox_DispTime(0).ListCount(); ++time)
    for (int effect = 0; effect < w.ComboBox_DispEff(0).ListCount(); ++effect)
      for (int speed = 0; speed < w.ComboBox_ScrollSpd(0).ListCount(); ++speed)
        for (int font = 0; font < w.ComboBox_FontSize(0).ListCount(); ++font) {
          w.ComboBox_DispTime(0).SetListIndex(time);
          w.ComboBox_DispEff(0).SetListIndex(effect);
          w.ComboBox_ScrollSpd(0).SetListIndex(speed);
          w.ComboBox_FontSize(0).SetListIndex(font);
          w.Txt_Msg(0).SetText(text);
          w.Chk_Msg(0).SetState(1);
          longest = std::max(longest, files::RowLines(w)[0].size());
        }
  EXPECT_EQ(longest, files::kMaxLineBytes);

  dialogs.paths = {(dir / "saved.qmx").string()};
  w._FileSave_Action();
  ASSERT_TRUE(dialogs.Messages().empty());
  ASSERT_EQ(ReadBytes(dir / "saved.qmx").find('\n'), files::kMaxLineBytes);
  w.Txt_Msg(0).SetText("");
  dialogs.paths = {(dir / "saved.qmx").string()};
  w._FileOpen_Action();
  EXPECT_TRUE(dialogs.Messages().empty());
  EXPECT_EQ(Text(0), text);

  WriteBytes(dir / "one-more.qmx",
             "|||||" + text + "A|\n" + minimal.substr(minimal.find('\n') + 1));
  dialogs.paths = {(dir / "one-more.qmx").string()};
  w._FileOpen_Action();
  EXPECT_EQ(dialogs.Messages(),
            std::vector<String>{"Load file failed! Invalid or corrupted file!"});
  EXPECT_EQ(Text(0), text);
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
