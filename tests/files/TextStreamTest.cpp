// The text input stream, the documents folder and the file type's filter text.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "TempFolder.h"
#include "io/FileType.h"
#include "io/SpecialFolder.h"
#include "io/TextInputStream.h"
#include "runtime/Exceptions.h"

namespace {

namespace fs = std::filesystem;
using rt::FolderItem;
using rt::New;
using testfiles::TempFolder;

// Reads exactly count lines even past the end of the file, where ReadLine gives "", then closes
// the stream.
std::vector<String> ReadLines(const fs::path& p, int count) {
  auto in = io::TextInputStream::Open(New<FolderItem>(p));
  std::vector<String> lines;
  for (int i = 0; i < count; ++i) lines.push_back(in->ReadLine());
  in->Close();
  return lines;
}

TEST(TextInputStream, LineEndsAndThePastEnd) {
  TempFolder dir;
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<String> lines;  // the first five ReadLines
  };
  for (const Case& c : {
           Case{"lf", "A|1\nB\n", {"A|1", "B", "", "", ""}},
           Case{"crlf", "A|1\r\nB\r\n", {"A|1", "B", "", "", ""}},
           Case{"no last line end", "A\nB", {"A", "B", "", "", ""}},
           Case{"lone cr stays", "A\rB\n\r\n\n", {"A\rB", "", "", "", ""}},
           Case{"empty", "", {"", "", "", "", ""}},
           Case{"utf8 and nul",
                std::string("\xC3\x84\xE2\x82\xAC|\0x\n", 9),
                {std::string("\xC3\x84\xE2\x82\xAC|\0x", 8), "", "", "", ""}},
       }) {
    testfiles::WriteBytes(dir / "f", c.bytes);
    EXPECT_EQ(ReadLines(dir / "f", 5), c.lines) << c.name;
  }
}

TEST(TextInputStream, LineLongerThanTheBufferAndCrOnTheBoundary) {
  TempFolder dir;
  // 65535 Q bytes put the CR at offset 65535 and the LF at 65536, so a 64 KiB read splits the
  // CRLF. The 200000-byte line that follows spans several such reads.
  std::string longLine(64 * 1024 - 1, 'Q');
  testfiles::WriteBytes(dir / "f", longLine + "\r\n" + std::string(200000, 'Z') + "\nEND");
  auto lines = ReadLines(dir / "f", 4);
  EXPECT_EQ(lines[0], longLine);
  EXPECT_EQ(lines[1], std::string(200000, 'Z'));
  EXPECT_EQ(lines[2], "END");
  EXPECT_EQ(lines[3], "");
}

// A line is taken up to the bound, line end not counted; one byte more and it is refused,
// also where the line is longer than one read and where the file ends without a line end.
TEST(TextInputStream, ReadLineWithinRefusesALineOverTheBound) {
  TempFolder dir;
  struct Case {
    const char* name;
    std::string bytes;
    size_t max;
    std::optional<String> line;
  };
  const std::string big(100000, 'B');
  for (const Case& c : {
           Case{"lf", "ABCD\nX", 4, "ABCD"},
           Case{"crlf", "ABCD\r\nX", 4, "ABCD"},
           Case{"no line end", "ABCD", 4, "ABCD"},
           Case{"one over", "ABCDE\n", 4, std::nullopt},
           Case{"one over, no line end", "ABCDE", 4, std::nullopt},
           Case{"one over, cr", "ABCDE\r\n", 4, std::nullopt},
           Case{"longer than a read", big + "\r\n", big.size(), big},
           Case{"longer than a read, one over", big + "B\r\n", big.size(), std::nullopt},
       }) {
    testfiles::WriteBytes(dir / "f", c.bytes);
    auto in = io::TextInputStream::Open(New<FolderItem>(dir / "f"));
    EXPECT_EQ(in->ReadLineWithin(c.max), c.line) << c.name;
    if (c.line) {
      // After an accepted line the stream stands just past its line end, so the next line is "X"
      // where the bytes end in X and "" otherwise.
      EXPECT_EQ(in->ReadLine(), c.bytes.back() == 'X' ? "X" : "") << c.name;
    }
  }
}

TEST(TextInputStream, OpenRaisesForMissingFolderUnreadableAndSpecialFiles) {
  TempFolder dir;
  testfiles::WriteBytes(dir / "secret", "1|1 sec|3|1|Scroll||0\n");
  ::chmod((dir / "secret").c_str(), 0);
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir / "zero");
  testfiles::PermissionsApply asUser;
  // Covers a missing path, a folder, a mode-0 file, a FIFO, a symlink to a device and a device.
  // Each must raise IOException carrying a nonzero error number rather than return a stream.
  for (fs::path p : {dir / "missing", dir.path(), dir / "secret", dir / "pipe", dir / "zero",
                     fs::path("/dev/null")}) {
    try {
      io::TextInputStream::Open(New<FolderItem>(p));
      ADD_FAILURE() << p << " opened";
    } catch (const rt::IOException& e) {
      EXPECT_NE(e.ErrorNumber(), 0) << p;
    }
  }
}

// Sets HOME and XDG_CONFIG_HOME for its lifetime. On destruction it puts back each old value, or
// unsets a variable that was not set before.
class HomeScope {
 public:
  HomeScope(const fs::path& home, const fs::path& config) {
    Save("HOME", home);
    Save("XDG_CONFIG_HOME", config);
  }
  ~HomeScope() {
    for (auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

 private:
  void Save(const std::string& name, const fs::path& value) {
    // The old value is read before setenv replaces it; std::nullopt marks a variable that was
    // absent.
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(SpecialFolder, DocumentsFollowsUserDirsThenDocumentsThenHome) {
  TempFolder home;
  fs::create_directories(home / ".config");
  HomeScope scope(home.path(), home / ".config");
  auto documents = [] { return io::SpecialFolder::Documents()->Path(); };

  // The lookup runs in this order: a user-dirs.dirs entry naming a folder that exists, then
  // HOME/Documents if it exists, then HOME itself. Each step adds or changes one input and checks
  // which one wins.
  EXPECT_EQ(documents(), home.path());
  fs::create_directory(home / "Documents");
  EXPECT_EQ(documents(), home / "Documents");

  fs::create_directory(home / "Dokumente");
  testfiles::WriteBytes(home / ".config/user-dirs.dirs",
                        "# written by xdg-user-dirs-update\n"
                        "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                        "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  EXPECT_EQ(documents(), home / "Dokumente");

  // A folder named there that does not exist is passed over.
  testfiles::WriteBytes(home / ".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Gone\"\n");
  EXPECT_EQ(documents(), home / "Documents");

  testfiles::WriteBytes(home / ".config/user-dirs.dirs",
                        "XDG_DOCUMENTS_DIR=\"" + (home / "Dokumente").string() + "\"\n");
  // An absolute path in the entry is taken as well as one written with $HOME.
  EXPECT_EQ(documents(), home / "Dokumente");
}

TEST(FileType, TextFormIsTheDialogFilter) {
  io::FileType qmx;
  qmx.SetName("QMX Files");
  qmx.SetMacType("qmx");
  qmx.SetExtensions("qmx");
  // The filter is the name followed by one "*.ext" pattern per extension, in parentheses.
  EXPECT_EQ(qmx.Text(), "QMX Files (*.qmx)");
  EXPECT_EQ(qmx.DefaultExtension(), "qmx");

  io::FileType text;
  text.SetName("Text");
  text.SetExtensions(".txt; text");
  // Extensions may carry a leading dot and be separated by "; ". With no extensions the pattern is
  // "*".
  EXPECT_EQ(text.Text(), "Text (*.txt *.text)");
  io::FileType any;
  any.SetName("All");
  EXPECT_EQ(any.Text(), "All (*)");
}

}  // namespace
