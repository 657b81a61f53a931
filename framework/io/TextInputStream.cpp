#include "io/TextInputStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/Exceptions.h"

namespace rt {
namespace {

// Bytes read from the file at a time.  The fuzz build makes it tiny so that line ends fall on
// every possible chunk boundary.
#ifndef TDE_TEXT_INPUT_CHUNK
#define TDE_TEXT_INPUT_CHUNK (64 * 1024)
#endif
constexpr size_t kChunk = TDE_TEXT_INPUT_CHUNK;

[[noreturn]] void Raise(const char* what, const String& path, int err) {
  throw IOException(String(what) + " " + path + ": " + std::strerror(err), err);
}

}  // namespace

TextInputStream::TextInputStream(int fd, String path) : fd_(fd), path_(std::move(path)) {}

TextInputStream::~TextInputStream() {
  if (fd_ >= 0) ::close(fd_);
}

Ref<TextInputStream> TextInputStream::Open(const Ref<FolderItem>& file) {
  String path = file->NativePath();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Raise("cannot open", path, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    Raise("cannot open", path, err);
  }
  return Ref<TextInputStream>::Adopt(new TextInputStream(fd, std::move(path)));
}

bool TextInputStream::Fill() {
  if (atEnd_) return false;
  if (fd_ < 0) Raise("read from closed stream", path_, EBADF);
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
    Raise("cannot read", path_, err);
  }
  buffer_.resize(old + size_t(n));
  if (n == 0) atEnd_ = true;
  return n > 0;
}

String TextInputStream::ReadLine() {
  size_t searchFrom = pos_;
  for (;;) {
    size_t lf = buffer_.find('\n', searchFrom);
    if (lf != String::npos) {
      size_t end = (lf > pos_ && buffer_[lf - 1] == '\r') ? lf - 1 : lf;
      String line = buffer_.substr(pos_, end - pos_);
      pos_ = lf + 1;
      return line;
    }
    size_t scanned = buffer_.size() - pos_;
    if (!Fill()) break;
    searchFrom = pos_ + scanned;
  }
  // The last line of a file that does not end with a line end.
  String line = buffer_.substr(pos_);
  pos_ = buffer_.size();
  if (!line.empty() && line.back() == '\r') line.pop_back();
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
}

}  // namespace rt
