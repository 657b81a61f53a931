// Fuzz target: the message file reader over arbitrary bytes.  The bytes become a file, which
// is read the way File > Open reads it: eight lines through the text stream, each split into
// fields, each field through its rule.  Besides crashes and sanitizer reports it checks what
// the reader promises: popup rows stay in range, a line with all its fields is written back
// by the writer to a line that reads the same, and the stream gives back every byte but the
// line ends up to a line over the bound, which it refuses.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "files/MessageLine.h"
#include "io/TextInputStream.h"
#include "runtime/Exceptions.h"

namespace {

// Far below the reader's own bound, so that lines over it are common.
constexpr size_t kLineBound = 24;

void Require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
  }
}

// The bytes as a file that the stream opens by path, kept in memory.
class MemoryFile {
 public:
  MemoryFile() : fd_(::memfd_create("message-file", MFD_CLOEXEC)) {
    Require(fd_ >= 0, "memfd_create");
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  ~MemoryFile() { ::close(fd_); }
  void Fill(const uint8_t* data, size_t size) {
    Require(::ftruncate(fd_, 0) == 0, "truncate");
    Require(::pwrite(fd_, data, size, 0) == ssize_t(size), "write");
  }
  const std::string& path() const { return path_; }

 private:
  int fd_;
  std::string path_;
};

void CheckRow(const std::vector<String>& fields) {
  using namespace files;
  try {
    Require(TimeListIndex(Field(fields, 2)) >= 0 && TimeListIndex(Field(fields, 2)) <= 8, "time");
    Require(SpeedListIndex(Field(fields, 3)) >= 0 && SpeedListIndex(Field(fields, 3)) <= 2,
            "speed");
    Require(FontListIndex(Field(fields, 4)) >= 0 && FontListIndex(Field(fields, 4)) <= 1, "font");
    Require(EffectListIndex(Field(fields, 5)) >= 0 && EffectListIndex(Field(fields, 5)) <= 1,
            "effect");
    const String& text = Field(fields, 6);
    int state = EnabledState(Field(fields, 7));
    Require(fields.size() == size_t(kFieldCount), "at most seven fields");

    // What the reader set, written back and read again, gives the same text and state.
    if (text.find('\n') == String::npos) {
      MessageRow row;
      row.timeText = Str(TimeListIndex(fields[1]) + 1) + " sec";
      row.speedIndex = SpeedListIndex(fields[2]);
      row.fontIndex = FontListIndex(fields[3]);
      row.effect = EffectListIndex(fields[4]) == 0 ? "Hold" : "Scroll";
      row.text = text;
      row.state = state;
      std::vector<String> again = ParseText(MessageLine(1, row));
      Require(again.size() == size_t(kFieldCount), "rewritten line has seven fields");
      Require(again[5] == text, "text survives a save");
      Require(EnabledState(again[6]) == state, "state survives a save");
      Require(TimeListIndex(again[1]) == TimeListIndex(fields[1]), "time survives a save");
      Require(SpeedListIndex(again[2]) == SpeedListIndex(fields[2]), "speed survives a save");
      Require(FontListIndex(again[3]) == FontListIndex(fields[3]), "font survives a save");
      Require(EffectListIndex(again[4]) == EffectListIndex(fields[4]), "effect survives a save");
    }
  } catch (const rt::OutOfBoundsException&) {
    Require(fields.size() < size_t(kFieldCount), "only short lines lack a field");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MemoryFile file;
  file.Fill(data, size);
  auto in = io::TextInputStream::Open(rt::New<rt::FolderItem>(file.path()));

  // The lines the stream returns are the input cut at each LF, less one CR at each line end
  // and the empty piece after a final LF: nothing is lost or invented at buffer boundaries.
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> expected;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t lf = bytes.find('\n', start);
    size_t end = lf == std::string::npos ? bytes.size() : lf;
    std::string piece = bytes.substr(start, end - start);
    if (!piece.empty() && piece.back() == '\r') piece.pop_back();
    expected.push_back(piece);
    start = end + 1;
  }

  // A line over the bound is refused, whatever falls on a chunk boundary, and reading stops
  // there as the reader's does.
  size_t row = 0;
  for (; !in->EndOfFile(); ++row) {
    Require(row < expected.size(), "no line is invented");
    std::optional<String> line = in->ReadLineWithin(kLineBound);
    Require(line.has_value() == (expected[row].size() <= kLineBound),
            "a line is refused exactly when it is over the bound");
    if (!line) return 0;
    Require(*line == expected[row], "each line gives back its bytes");
    if (row < size_t(files::kRowCount)) CheckRow(files::ParseText(*line));
  }
  Require(row == expected.size(), "no line is lost");
  Require(in->ReadLine().empty(), "past the end reads empty");
  in->Close();
  return 0;
}
