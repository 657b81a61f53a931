// Row texts through File > Open and File > Save as the menu handlers run them: a text of any
// length is kept whole, and the file-name line shows the path as it is.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "RowFixture.h"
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
