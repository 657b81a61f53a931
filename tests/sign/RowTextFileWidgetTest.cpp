// Row texts through File > Open and File > Save as the menu handlers run them: a text of any
// length is kept whole, and the file-name line shows the path as it is.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "RowFixture.h"
#include "files/MainMessageFile.h"
#include "files/MessageLine.h"

namespace {

namespace fs = std::filesystem;

class RowFile : public RowFixture {
 public:
  void SetUp() override {
    RowFixture::SetUp();
    char name[] = "/tmp/tde-rowfile-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
    // Every file dialog gets the next path; message boxes are recorded.
    SetDialogHandler([this](const DialogRequest& r) {
      DialogAnswer a;
      if (r.kind == DialogRequest::Kind::Message) {
        messages.push_back(r.text);
      } else if (!paths.empty()) {
        a.path = paths.front().string();
        paths.erase(paths.begin());
      }
      return a;
    });
  }
  void TearDown() override {
    RowFixture::TearDown();
    fs::remove_all(dir);
  }

  static void Write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }
  static std::string Read(const fs::path& p) {
    std::ostringstream s;
    s << std::ifstream(p, std::ios::binary).rdbuf();
    return s.str();
  }

  fs::path dir;
  std::vector<fs::path> paths;
  std::vector<String> messages;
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
  Write(dir / "long.qmx", file);

  paths = {dir / "long.qmx"};
  w._FileOpen_Action();
  ASSERT_TRUE(messages.empty());
  EXPECT_EQ(size_t(Len(Text(0))), length);
  EXPECT_EQ(Text(0), text);

  paths = {dir / "saved.qmx"};
  w._FileSave_Action();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Read(dir / "saved.qmx"), file);
}

// A hand-edited line may leave every field but the text empty, and the writer fills them in.
// Whatever the popups and the box hold, the row at the text bound is saved as a line the
// reader takes again; a byte more and the file is refused before any row changes.
TEST_F(RowFile, ARowThatOpensIsSavedAsALineThatOpensAgain) {
  const String text(files::kMaxTextBytes, 'Q');
  std::string minimal;
  for (int i = 0; i < 8; ++i) minimal += "|||||" + String(i == 0 ? text : "") + "|\n";
  Write(dir / "minimal.qmx", minimal);
  paths = {dir / "minimal.qmx"};
  w._FileOpen_Action();
  ASSERT_TRUE(messages.empty());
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

  paths = {dir / "saved.qmx"};
  w._FileSave_Action();
  ASSERT_TRUE(messages.empty());
  ASSERT_EQ(Read(dir / "saved.qmx").find('\n'), files::kMaxLineBytes);
  w.Txt_Msg(0).SetText("");
  paths = {dir / "saved.qmx"};
  w._FileOpen_Action();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Text(0), text);

  Write(dir / "one-more.qmx", "|||||" + text + "A|\n" + minimal.substr(minimal.find('\n') + 1));
  paths = {dir / "one-more.qmx"};
  w._FileOpen_Action();
  EXPECT_EQ(messages, std::vector<String>{"Load file failed! Invalid or corrupted file!"});
  EXPECT_EQ(Text(0), text);
}

TEST_F(RowFile, TheFileNameLineShowsALoneAmpersandOfThePath) {
  fs::create_directory(dir / "R&D");
  const fs::path file = dir / "R&D" / "x.qmx";
  Write(file, Lines("SALE"));
  paths = {file};
  w._FileOpen_Action();
  const String line = "File Opened: " + file.string();
  EXPECT_EQ(w.Lbl_FileName().Text(), line);
  EXPECT_EQ(w.Lbl_FileName().DisplayedText(), line);
  EXPECT_EQ(Text(0), "SALE");
}

}  // namespace
