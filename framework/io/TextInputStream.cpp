#include "io/TextInputStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "runtime/Exceptions.h"
#include "tde/UniqueFd.h"

namespace io {
namespace {

// Bytes read from the file at a time.  The fuzz build makes it tiny so that line ends fall on
// every possible chunk boundary.
#ifndef TDE_TEXT_INPUT_CHUNK
#define TDE_TEXT_INPUT_CHUNK (64 * 1024)
#endif
constexpr size_t kChunk = TDE_TEXT_INPUT_CHUNK;

// The error given for a file that is not a regular file.
int NotRegular(const struct stat& st) { return S_ISDIR(st.st_mode) ? EISDIR : ENODEV; }

}  // namespace

TextInputStream::TextInputStream(int fd, String path) : fd_(fd), path_(std::move(path)) {}

TextInputStream::~TextInputStream() {
  if (fd_ >= 0) ::close(fd_);
}

rt::Ref<TextInputStream> TextInputStream::Open(const rt::Ref<rt::FolderItem>& file) {
  String path = file->NativePath();
  // A device is not even opened where it can be told beforehand: opening one can have effects
  // of its own (a serial line raises its modem lines).  The check after the open is the one
  // that counts, against a name that changes in between; until then O_NONBLOCK keeps a named
  // pipe without a writer from holding the open forever.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    rt::RaiseIOError("cannot open", path, NotRegular(st));
  tde::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd) rt::RaiseIOError("cannot open", path, errno);
  int err = ::fstat(fd.get(), &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : NotRegular(st);
  if (err != 0) rt::RaiseIOError("cannot open", path, err);
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  auto stream = rt::Ref<TextInputStream>::Adopt(new TextInputStream(fd.get(), std::move(path)));
  static_cast<void>(fd.Detach());  // the stream closes it now
  return stream;
}

bool TextInputStream::Fill() {
  if (atEnd_) return false;
  if (fd_ < 0) rt::RaiseIOError("read from closed stream", path_, EBADF);
  buffer_.erase(0, pos_);
  pos_ = 0;
  size_t old = buffer_.size();
  buffer_.resize(old + kChunk);
  ssize_t n;
  do {
    n = ::read(fd_, buffer_.data() + old, kChunk);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    int err = errno;
    buffer_.resize(old);
    rt::RaiseIOError("cannot read", path_, err);
  }
  buffer_.resize(old + size_t(n));
  if (n == 0) atEnd_ = true;
  return n > 0;
}

String TextInputStream::ReadLine() { return *ReadLineWithin(SIZE_MAX); }

std::optional<String> TextInputStream::ReadLineWithin(size_t maxBytes) {
  // A CR before the LF is part of the line end, so one byte more may be held.
  const size_t holdAtMost = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
  size_t searchFrom = pos_;
  for (;;) {
    size_t lf = buffer_.find('\n', searchFrom);
    if (lf != String::npos) {
      size_t end = (lf > pos_ && buffer_[lf - 1] == '\r') ? lf - 1 : lf;
      if (end - pos_ > maxBytes) return std::nullopt;
      String line = buffer_.substr(pos_, end - pos_);
      pos_ = lf + 1;
      return line;
    }
    size_t scanned = buffer_.size() - pos_;
    if (scanned > holdAtMost) return std::nullopt;
    if (!Fill()) break;
    searchFrom = pos_ + scanned;
  }
  // The last line of a file that does not end with a line end.
  String line = buffer_.substr(pos_);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > maxBytes) return std::nullopt;
  pos_ = buffer_.size();
  return line;
}

bool TextInputStream::EndOfFile() {
  while (pos_ >= buffer_.size()) {
    if (!Fill()) return true;
  }
  return false;
}

void TextInputStream::Close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  String().swap(buffer_);
  pos_ = 0;
}

}  // namespace io
