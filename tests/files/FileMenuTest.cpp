// File > Save and File > Open on the main window.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "BlankRowLines.h"
#include "MainWindowFixture.h"
#include "TempFolder.h"
#include "files/MessageLine.h"
#include "io/SpecialFolder.h"

namespace {

namespace fs = std::filesystem;
using testfiles::ReadBytes;
using testfiles::WriteBytes;

// Two filled rows, then the lines that testfiles::BlankRowLines(3) gives for the rest; the tests
// cut it at "\n2|" and "\n3|", so those lines must stay in it. Row 0 {"HELLO", kScroll, 0, 1, 0,
// 1} is written "1|1 sec|4|1|Scroll|HELLO|1": the third value 0 shows as "1 sec", the fourth 1 as
// 4 and the fifth 0 as 1.
const std::string kWorkedExample =
    "1|1 sec|4|1|Scroll|HELLO|1\n"
    "2|5 sec|3|2|Hold|SALE|1\n" +
    testfiles::BlankRowLines(3);

// The main window's File menu, with a folder of its own for the files it writes and reads.
class FileMenu : public MainWindowFixture {
 protected:
  // Runs the File > Save handler as the menu does; the tests expect false from it whether or not a
  // file is written.
  bool Save() { return w._FileSave_Action(); }
  // The path is queued before the handler runs, because the handler's open dialog is answered from
  // dialogs.paths; an empty path stands for a cancelled dialog.
  bool Open(const fs::path& p) {
    dialogs.paths.push_back(p.string());
    return w._FileOpen_Action();
  }
  // Whether closing now asks "Save to file before Exit?"; the question is stepped back from
  // (Esc), which keeps the window and its state.
  bool CloseAsks() {
    // Counts the requests before the close, so that a question asked now can be told apart from
    // earlier ones and then dropped again, leaving the test's own counts as they were.
    const size_t before = dialogs.requests.size();
    const bool saved = w.flag_saved;
    dialogs.buttons = {kMsgResultCancel};
    // With Cancel as the only answer, a close that asks is also a close that is refused, which the
    // check below holds to.
    const bool refused = w.Event_CancelClose(false);
    dialogs.buttons.clear();
    const bool asked = dialogs.requests.size() > before;
    dialogs.requests.resize(before);
    EXPECT_EQ(refused, asked);
    EXPECT_EQ(w.flag_saved, saved);
    return asked;
  }

  // A fresh folder for each test, so the files that one test writes are never seen by another.
  testfiles::TempFolder dir;
};

using FileSave = FileMenu;
using FileOpen = FileMenu;

TEST_F(FileSave, WritesTheWorkedExampleThroughTheSaveDialog) {
  SetRow(0, {"HELLO", kScroll, 0, 1, 0, 1});
  SetRow(1, {"SALE", kHold, 4, 0, 1, 1});
  ASSERT_FALSE(w.flag_saved);
  dialogs.paths.push_back((dir / "example.qmx").string());

  // The dialog answers with example.qmx, which was queued just above.
  EXPECT_FALSE(Save());

  EXPECT_EQ(ReadBytes(dir / "example.qmx"), kWorkedExample);
  EXPECT_TRUE(w.flag_saved);
  EXPECT_TRUE(dialogs.Messages().empty());
  // The label carries no path after a save.
  EXPECT_EQ(w.Lbl_FileName().Text(), "File Opened: ");
  ASSERT_EQ(dialogs.requests.size(), 1u);
  const DialogRequest& r = dialogs.requests[0];
  EXPECT_EQ(r.kind, DialogRequest::Kind::SaveFile);
  EXPECT_EQ(r.title, "Save");
  EXPECT_EQ(r.text, "Save As .qmx File");
  EXPECT_EQ(r.suggestedName, "");
  EXPECT_EQ(r.initialFolder, io::SpecialFolder::Documents()->NativePath());
  EXPECT_EQ(r.filter, "QMX Files (*.qmx)");
  EXPECT_EQ(r.defaultSuffix, "qmx");
}

// The set counts as saved only once its rows are in a file: a save that writes nothing keeps the
// state it found, whether that was saved or not.  A refusal for want of text leaves nothing to
// lose.
TEST_F(FileSave, OnlyAWrittenFileOrARefusalLeavesTheSetSaved) {
  enum Kind { NoText, Cancelled, ReadOnlyFolder, Written };
  struct Case {
    const char* name;
    Kind kind;
    bool foundSaved;
    bool saved;
    std::vector<String> messages;
  };
  // The message texts are compared exactly as the program shows them.
  const std::vector<String> none, faild = {"Save file Faild!"},
                                  noText = {"Please at least input one message!"};
  for (const Case& c : {
           Case{"no row has text", NoText, false, true, noText},
           Case{"dialog cancelled, unsaved", Cancelled, false, false, none},
           Case{"dialog cancelled, saved", Cancelled, true, true, none},
           Case{"read-only folder, unsaved", ReadOnlyFolder, false, false, faild},
           Case{"read-only folder, saved", ReadOnlyFolder, true, true, faild},
           Case{"written", Written, false, true, none},
       }) {
    SCOPED_TRACE(c.name);
    testfiles::TempFolder folder;
    dialogs.requests.clear();
    // Clearing every text makes the set one that Save refuses before any dialog opens.
    for (int i = 0; i < 8; ++i) SetRow(i, {.text = ""});
    // Row 7 gets a single blank, which counts as text, so the save goes on to the dialog.
    if (c.kind != NoText) SetRow(7, {" ", kScroll, 0, 0, 1, 0});  // a blank is text
    w.flag_saved = c.foundSaved;
    WriteBytes(folder / "old.qmx", kWorkedExample);
    // Only the Written case aims at the existing file; the others aim at new.qmx, which must never
    // appear, so the folder ends holding old.qmx alone.
    const fs::path target = folder / (c.kind == Written ? "old.qmx" : "new.qmx");
    // NoText queues nothing, since no dialog is asked; Cancelled queues the empty path.
    if (c.kind != NoText) dialogs.paths.push_back(c.kind == Cancelled ? "" : target.string());
    if (c.kind == ReadOnlyFolder) fs::permissions(folder.path(), fs::perms(0555));
    {
      testfiles::PermissionsApply asUser;
      EXPECT_FALSE(Save());
    }
    // Write permission is given back so that the folder can be changed and removed afterwards.
    fs::permissions(folder.path(), fs::perms(0755));

    EXPECT_EQ(w.flag_saved, c.saved);
    // Closing asks exactly when the set is unsaved and has text; the NoText refusal counts as
    // saved.
    EXPECT_EQ(CloseAsks(), !c.saved && c.kind != NoText);
    EXPECT_EQ(dialogs.Messages(), c.messages);
    EXPECT_EQ(dialogs.Count(DialogRequest::Kind::SaveFile), c.kind == NoText ? 0 : 1);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"old.qmx"});
    // Only the Written case replaces old.qmx, whose new content is row 7's blank rather than the
    // example.
    EXPECT_EQ(ReadBytes(folder / "old.qmx") == kWorkedExample, c.kind != Written);
  }
}

// Random rows, saved and opened again into a window that holds other rows, come back as they
// were: texts with "|", blanks, lower case, characters above 127 and 40 characters long.
TEST_F(FileOpen, RandomRowSetsSurviveSaveAndOpen) {
  // A fixed seed, so each run tries the same twelve sets.
  std::mt19937 rng(20240611);
  // The pieces include the field separator, a blank and multi-byte UTF-8 sequences of two to four
  // bytes, so one piece can be up to four bytes of the saved line.
  const std::vector<String> pieces = {"A",        "Z",
                                      " ",        "|",
                                      "m",        "q",
                                      "0",        "@",
                                      "&",        "*",
                                      "\xC3\x84", "\xE2\x82\xAC",
                                      "\xC3\x9F", "\xF0\x9F\x98\x80"};
  auto randomText = [&](int length) {
    String t;
    for (int k = 0; k < length; ++k) t += pieces[rng() % pieces.size()];
    return t;
  };
  // Each value is drawn in a fixed range: the mode 0 to 1, then 0 to 8, 0 to 2, 0 to 1 and 0 to 1.
  auto randomRow = [&](int length) -> RowSetup {
    return {randomText(length), int(rng() % 2), int(rng() % 9),
            int(rng() % 3),     int(rng() % 2), int(rng() % 2)};
  };
  for (int set = 0; set < 12; ++set) {
    SCOPED_TRACE("set " + std::to_string(set));
    std::vector<RowState> saved;
    for (int i = 0; i < 8; ++i) {
      // Set 0 gives every row 40 pieces, the longest tried; a 40-piece text can reach 160 bytes
      // when every piece is a four-byte sequence.
      int length = set == 0 ? 40 : int(rng() % 41);
      SetRow(i, randomRow(length));
    }
    saved = Rows();
    // One row per set, a different one each time, gets a "|" at both ends of its text; the
    // expected copy and the window row are changed together.
    std::get<0>(saved[set % 8]) = "|" + std::get<0>(saved[set % 8]) + "|";
    SetRow(set % 8, SetupOf(saved[set % 8]));
    fs::path file = dir / ("set" + std::to_string(set) + ".qmx");
    dialogs.paths.push_back(file.string());
    Save();
    // Other rows are put in before the open, so a row that the open failed to replace would show
    // up in the comparison.
    for (int i = 0; i < 8; ++i) SetRow(i, randomRow(5));

    EXPECT_TRUE(Open(file));

    EXPECT_EQ(Rows(), saved);
    EXPECT_EQ(w.Lbl_FileName().Text(), "File Opened: " + file.string());
    EXPECT_TRUE(w.flag_saved);
  }
  EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(FileOpen, ShortLineThreeStopsTheReadingInsideRowThree) {
  // Rows with distinct texts and values, so any row the open touches by mistake is seen.
  const std::vector<RowState> before = {{"KEEP1", kHold, 8, 2, 1, 0}, {"KEEP2", kHold, 8, 2, 1, 0},
                                        {"KEEP3", kHold, 8, 2, 1, 1}, {"KEEP4", kHold, 8, 2, 1, 1},
                                        {"KEEP5", kHold, 8, 2, 1, 1}, {"KEEP6", kHold, 8, 2, 1, 1},
                                        {"KEEP7", kHold, 8, 2, 1, 1}, {"KEEP8", kHold, 8, 2, 1, 1}};
  for (int i = 0; i < 8; ++i) SetRow(i, SetupOf(before[size_t(i)]));
  WriteBytes(dir / "short.qmx",
             "1|2 sec|4|1|Scroll|ONE|1\n"
             "2|3 sec|5|2|Hold|TWO|1\n"
             "3|4 sec|4|1|Scroll\n"
             "4|1 sec|3|1|Scroll|NEVER|0\n");

  // Open reports true even when the read stops part-way.
  EXPECT_TRUE(Open(dir / "short.qmx"));

  std::vector<RowState> expected = before;
  expected[0] = {"ONE", kScroll, 1, 1, 0, 1};
  expected[1] = {"TWO", kHold, 2, 2, 1, 1};
  // The third line holds only the number and four fields: those are read, the text is emptied and
  // the enable box keeps its earlier value.
  expected[2] = {"", kScroll, 3, 1, 0, 1};  // popups read, text empty, box left as it was
  EXPECT_EQ(Rows(), expected);
  EXPECT_EQ(dialogs.Messages(),
            std::vector<String>{"Load file failed! Invalid or corrupted file!"});
  EXPECT_EQ(w.Lbl_FileName().Text(), "File Opened: " + (dir / "short.qmx").string());
  // Row 2 was changed by a read that stopped, so the set matches no file.
  EXPECT_FALSE(w.flag_saved);  // rows of no file
}

TEST_F(FileOpen, LinePositionDecidesTheRow) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<RowState> rows;
    std::vector<String> messages;
    bool saved = true;  // false: rows changed, then the read stopped
  };
  // Lines past the eighth are never read, so the malformed "10|junk" line causes no message.
  std::string backwards, longer = kWorkedExample + "9|9 sec|5|2|Hold|NINE|1\n10|junk\n";
  std::vector<RowState> backwardsRows;
  for (int i = 0; i < 8; ++i) {
    // The lines are numbered 8 down to 1 and end in CRLF; each row still takes the line at its own
    // position, and the CR is not left in the text.
    backwards += std::to_string(8 - i) + "|" + std::to_string(i + 1) + " sec|3|2|Hold|ROW" +
                 std::to_string(i + 1) + "|1\r\n";
    backwardsRows.push_back({"ROW" + std::to_string(i + 1), kHold, i, 0, 1, 1});
  }
  // The rows that kWorkedExample's blank lines read as.
  std::vector<RowState> example(8, RowState{"", kScroll, 0, 0, 0, 0});
  example[0] = {"HELLO", kScroll, 0, 1, 0, 1};
  example[1] = {"SALE", kHold, 4, 0, 1, 1};

  for (const Case& c : {
           Case{"numbered 8 down to 1, CRLF", backwards, backwardsRows, {}},
           Case{"more than eight lines", longer, example, {}},
           Case{"empty first line",
                "\n" + kWorkedExample.substr(kWorkedExample.find('\n') + 1),
                {{"", kHold, 3, 1, 1, 1},
                 {"R2", kHold, 3, 1, 1, 1},
                 {"R3", kHold, 3, 1, 1, 1},
                 {"R4", kHold, 3, 1, 1, 1},
                 {"R5", kHold, 3, 1, 1, 1},
                 {"R6", kHold, 3, 1, 1, 1},
                 {"R7", kHold, 3, 1, 1, 1},
                 {"R8", kHold, 3, 1, 1, 1}},
                {"Load file failed! Invalid or corrupted file!"},
                false},
           Case{"fewer than eight lines: reading on gives an empty line",
                kWorkedExample.substr(0, kWorkedExample.find("\n3|") + 1),
                {example[0],
                 example[1],
                 {"", kHold, 3, 1, 1, 1},
                 {"R4", kHold, 3, 1, 1, 1},
                 {"R5", kHold, 3, 1, 1, 1},
                 {"R6", kHold, 3, 1, 1, 1},
                 {"R7", kHold, 3, 1, 1, 1},
                 {"R8", kHold, 3, 1, 1, 1}},
                {"Load file failed! Invalid or corrupted file!"},
                false},
       }) {
    // Each case starts from the same eight rows, so a row the read never reaches keeps "R" plus
    // its number.
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 8; ++i) SetRow(i, {"R" + std::to_string(i + 1), kHold, 3, 1, 1, 1});
    dialogs.requests.clear();
    WriteBytes(dir / "f.qmx", c.bytes);
    EXPECT_TRUE(Open(dir / "f.qmx"));
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(dialogs.Messages(), c.messages);
    EXPECT_EQ(w.flag_saved, c.saved);
  }
}

// Each scope here expects the rows to stay as they were before the open.
TEST_F(FileOpen, UnreadableFileAndCancelledDialogChangeNoRow) {
  SetRow(0, {"MINE", kHold, 2, 1, 1, 1});
  const std::vector<RowState> before = Rows();
  {
    SCOPED_TRACE("exists but cannot be read");
    WriteBytes(dir / "locked.qmx", kWorkedExample);
    fs::permissions(dir / "locked.qmx", fs::perms::none);
    // Toggling a box on and back off marks the set unsaved without changing any row.
    w.Chk_Msg(5).SetState(1);
    w.Chk_Msg(5).SetState(0);
    ASSERT_FALSE(w.flag_saved);
    {
      testfiles::PermissionsApply asUser;
      EXPECT_TRUE(Open(dir / "locked.qmx"));
    }
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(dialogs.Messages(), std::vector<String>{"Open file Failed!"});
    // The label names the chosen path even though nothing could be read from it.
    EXPECT_EQ(w.Lbl_FileName().Text(), "File Opened: " + (dir / "locked.qmx").string());
    EXPECT_FALSE(w.flag_saved);  // no row read: still unsaved
  }
  dialogs.requests.clear();
  {
    SCOPED_TRACE("cancelled");
    w.Chk_Msg(5).SetState(1);
    w.Chk_Msg(5).SetState(0);
    // A known earlier label shows whether the cancelled open touches it.
    w.Lbl_FileName().SetText("File Opened: /earlier.qmx");
    ASSERT_FALSE(w.flag_saved);
    dialogs.paths.push_back("");
    EXPECT_TRUE(w._FileOpen_Action());
    EXPECT_EQ(Rows(), before);
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(w.Lbl_FileName().Text(), "File Opened: /earlier.qmx");
    EXPECT_FALSE(w.flag_saved);
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].kind, DialogRequest::Kind::OpenFile);
    EXPECT_EQ(dialogs.requests[0].filter, "QMX Files (*.qmx)");
  }
  dialogs.requests.clear();
  {
    SCOPED_TRACE("chosen file has gone");
    // A path that no longer exists gives no message and keeps the label from the cancelled case.
    EXPECT_TRUE(Open(dir / "gone.qmx"));
    EXPECT_EQ(Rows(), before);
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(w.Lbl_FileName().Text(), "File Opened: /earlier.qmx");
  }
}

// The set counts as saved only while its rows are those of a file: an open that reads no row
// keeps the state it found, one that changes rows and stops part-way leaves the set unsaved, and
// closing then asks.
TEST_F(FileOpen, OnlyAWholeReadLeavesTheSetSavedAndAReadOfNoRowKeepsTheStateItFound) {
  // Cancelled, Gone, Unreadable and OverlongLine read no row; ShortLine and EmptyFirstLine change
  // rows and then stop; Whole reads every row.
  enum Kind { Cancelled, Gone, Unreadable, OverlongLine, ShortLine, EmptyFirstLine, Whole };
  struct Case {
    const char* name;
    Kind kind;
    bool foundSaved;
    bool saved;
    const char* message;  // "" for none
  };
  const char* const kOpenFailed = "Open file Failed!";
  const char* const kCorrupted = "Load file failed! Invalid or corrupted file!";
  // The worked example from its second line on.
  const std::string rest = kWorkedExample.substr(kWorkedExample.find("\n2|") + 1);
  for (const Case& c : {
           Case{"cancelled, unsaved", Cancelled, false, false, ""},
           Case{"cancelled, saved", Cancelled, true, true, ""},
           Case{"gone, unsaved", Gone, false, false, ""},
           Case{"gone, saved", Gone, true, true, ""},
           Case{"unreadable, unsaved", Unreadable, false, false, kOpenFailed},
           Case{"unreadable, saved", Unreadable, true, true, kOpenFailed},
           Case{"overlong line, unsaved", OverlongLine, false, false, kCorrupted},
           Case{"overlong line, saved", OverlongLine, true, true, kCorrupted},
           Case{"short third line, saved", ShortLine, true, false, kCorrupted},
           Case{"empty first line, saved", EmptyFirstLine, true, false, kCorrupted},
           Case{"whole, unsaved", Whole, false, true, ""},
       }) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 8; ++i) SetRow(i, {"R" + std::to_string(i + 1), kHold, 3, 1, 1, 1});
    w.flag_saved = c.foundSaved;
    dialogs.requests.clear();
    const fs::path file = dir / "state.qmx";
    // Removed each time so that the Gone and Cancelled cases find no file.
    fs::remove(file);
    if (c.kind == Unreadable || c.kind == Whole) WriteBytes(file, kWorkedExample);
    if (c.kind == Unreadable) fs::permissions(file, fs::perms::none);
    if (c.kind == OverlongLine)
      WriteBytes(file, "1|1 sec|3|1|Scroll|" + std::string(files::kMaxLineBytes, 'A') + "|1\n");
    if (c.kind == ShortLine)
      WriteBytes(file, kWorkedExample.substr(0, kWorkedExample.find("\n3|") + 1) + "3|1 sec\n");
    if (c.kind == EmptyFirstLine) WriteBytes(file, "\n" + rest);
    {
      testfiles::PermissionsApply asUser;
      EXPECT_TRUE(Open(c.kind == Cancelled ? fs::path() : file));
    }

    EXPECT_EQ(w.flag_saved, c.saved);
    EXPECT_EQ(dialogs.Messages(),
              *c.message ? std::vector<String>{c.message} : std::vector<String>{});
    // Closing asks exactly when the set ends unsaved.
    EXPECT_EQ(CloseAsks(), !c.saved);
  }
}

// The highest resident size of this process since the last ResetPeakMemory, in KiB.
long PeakMemoryKiB() {
  // VmHWM is the kernel's peak resident size, given in kB.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}
// Writing "5" to clear_refs resets the kernel's peak resident size to the present one.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Only regular files are read, and a line far beyond any message file is refused; either way
// no row changes, nothing waits, and the memory used stays near the line bound whatever the
// file holds.
TEST_F(FileOpen, SpecialFilesAndOverlongLinesChangeNoRow) {
  for (int i = 0; i < 8; ++i) SetRow(i, {"R" + std::to_string(i + 1), kHold, 3, 1, 1, 1});
  const std::vector<RowState> before = Rows();
  const char* const kOpenFailed = "Open file Failed!";
  const char* const kCorrupted = "Load file failed! Invalid or corrupted file!";

  // A FIFO that no one writes would block a reader that opens it; the open must still return.
  ASSERT_EQ(::mkfifo((dir / "nobody-writes.qmx").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo((dir / "written.qmx").c_str(), 0644), 0);
  // Opened read-write and non-blocking so the test itself does not block, and the worked example
  // fits in the pipe's buffer; even with content waiting, the FIFO is refused.
  int writer = ::open((dir / "written.qmx").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, kWorkedExample.data(), kWorkedExample.size()),
            ssize_t(kWorkedExample.size()));
  // A link to a device, refused though its name is an ordinary .qmx name.
  fs::create_symlink("/dev/zero", dir / "zero.qmx");
  WriteBytes(dir / "huge.qmx", "1|1 sec|3|1|Scroll|");
  // 100,000,000 bytes, almost all zero bytes after the start of the first line, so no line end is
  // ever found.
  fs::resize_file(dir / "huge.qmx", 100'000'000);  // sparse: no line end in 100 MB
  // The third line alone is over the bound, yet the rows stay as before, so the refusal comes
  // before rows 0 and 1 are changed.
  WriteBytes(dir / "long-third.qmx", kWorkedExample.substr(0, kWorkedExample.find("\n3|") + 1) +
                                         "3|1 sec|3|1|Scroll|" +
                                         std::string(files::kMaxLineBytes, 'A') + "|1\n");
  // A first line of 1 MiB: far beyond any row, and costly once a row shows it.
  WriteBytes(dir / "first-line-1mib.qmx",
             "1|1 sec|3|1|Scroll|" + std::string((1 << 20) - 21, 'A') + "|1\n" +
                 kWorkedExample.substr(kWorkedExample.find("\n2|") + 1));
  // A line within the bound whose text would not be once saved with longer fields around it.
  WriteBytes(dir / "long-text.qmx", "1|1 sec|3|1|Hold|" +
                                        std::string(files::kMaxTextBytes + 1, 'A') + "|1\n" +
                                        kWorkedExample.substr(kWorkedExample.find("\n2|") + 1));

  // Each special or oversized file and the message it must give.
  struct Case {
    fs::path path;
    const char* message;
  };
  for (const Case& c :
       {Case{dir / "nobody-writes.qmx", kOpenFailed}, Case{dir / "written.qmx", kOpenFailed},
        Case{"/dev/zero", kOpenFailed}, Case{"/dev/null", kOpenFailed},
        Case{dir / "zero.qmx", kOpenFailed}, Case{dir / "huge.qmx", kCorrupted},
        Case{dir / "long-third.qmx", kCorrupted}, Case{dir / "first-line-1mib.qmx", kCorrupted},
        Case{dir / "long-text.qmx", kCorrupted}}) {
    SCOPED_TRACE(c.path);
    dialogs.requests.clear();
    // Turning box 5 off and back on marks the set unsaved while leaving its row as it was in
    // `before`.
    w.Chk_Msg(5).SetState(0);
    w.Chk_Msg(5).SetState(1);
    ResetPeakMemory();
    const long peakBefore = PeakMemoryKiB();

    EXPECT_TRUE(Open(c.path));

    // The peak may grow by less than 8 MiB (8 × 1024 KiB), however large the file.
    EXPECT_LT(PeakMemoryKiB() - peakBefore, 8 * 1024);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(dialogs.Messages(), std::vector<String>{c.message});
    EXPECT_EQ(w.Lbl_FileName().Text(), "File Opened: " + c.path.string());
    EXPECT_FALSE(w.flag_saved);  // no row read: still unsaved
  }
  ::close(writer);
}

// Every save and every close begins by pointing Serial1 at the port named after the
// serial-number field (no such port here, so it ends up with none); File > Open leaves it.
TEST_F(FileSave, SaveAndCloseRepointTheSerialPortButOpenDoesNot) {
  // A port entry to stand in Serial1, so that losing it shows as a null port.
  auto placeholder = [] {
    return SerialPortInfo::FromEntry({"/dev/tty.usbserial-OLD", "/dev/null", "", "OLD"});
  };
  // The field holds its starting text, which names no port, so repointing leaves Serial1 with
  // none.
  ASSERT_EQ(w.TextField_Com().Text(), "Serial Nbr");

  w.Serial1().SetSerialPort(placeholder());
  // Even a save refused for want of text repoints the port first.
  EXPECT_FALSE(Save());  // refused: no text
  EXPECT_FALSE(w.Serial1().SerialPort());

  w.Serial1().SetSerialPort(placeholder());
  // A cancelled open, which leaves the placeholder in place.
  dialogs.paths.push_back("");
  w._FileOpen_Action();
  EXPECT_TRUE(w.Serial1().SerialPort());

  // Still saved from the refusal above, so the close that follows has nothing to ask.
  ASSERT_TRUE(w.flag_saved);
  // The close goes ahead without a question and still repoints the port.
  EXPECT_FALSE(w.Event_CancelClose(false));  // nothing to ask
  EXPECT_FALSE(w.Serial1().SerialPort());
}

}  // namespace
