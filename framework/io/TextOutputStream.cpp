/*
 * Buffers written text in memory and hands it to the system once 64 KiB collect, or on Flush, Sync
 * or Close. Create and CreateNew share Open and differ only in O_TRUNC versus O_EXCL. Every
 * failure becomes an IOException carrying errno, and Close marks the stream closed even when its
 * flush or close fails.
 */
#include "io/TextOutputStream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/Exceptions.h"

namespace rt {
namespace {

// Bytes kept before they go to the system in one write.
constexpr size_t kBufferSize = 64 * 1024;

[[noreturn]] void Raise(const char* what, const String& path, int err) {
  throw IOException(String(what) + " " + path + ": " + std::strerror(err), err);
}

}  // namespace

TextOutputStream::TextOutputStream(int fd, String path) : fd_(fd), path_(std::move(path)) {}

TextOutputStream::~TextOutputStream() {
  if (fd_ >= 0) ::close(fd_);
}

Ref<TextOutputStream> TextOutputStream::Open(const Ref<FolderItem>& file, int extraFlags) {
  String path = file->NativePath();
  // The process umask reduces the 0666 mode; O_CLOEXEC keeps the descriptor out of child programs.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | extraFlags, 0666);
  if (fd < 0) Raise("cannot create", path, errno);
  return Ref<TextOutputStream>::Adopt(new TextOutputStream(fd, std::move(path)));
}

Ref<TextOutputStream> TextOutputStream::Create(const Ref<FolderItem>& file) {
  return Open(file, O_TRUNC);
}

Ref<TextOutputStream> TextOutputStream::CreateNew(const Ref<FolderItem>& file) {
  return Open(file, O_EXCL);
}

void TextOutputStream::Check(bool ok, const char* what) {
  if (!ok) Raise(what, path_, errno);
}

void TextOutputStream::Write(std::string_view text) {
  if (fd_ < 0) Raise("write to closed stream", path_, EBADF);
  pending_ += text;
  // A large text is appended whole and then flushed, so the buffer can briefly hold more than
  // kBufferSize.
  if (pending_.size() >= kBufferSize) Flush();
}

void TextOutputStream::WriteLine(std::string_view text) {
  Write(text);
  Write("\n");
}

void TextOutputStream::Flush() {
  if (fd_ < 0) Raise("flush closed stream", path_, EBADF);
  size_t done = 0;
  while (done < pending_.size()) {
    ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // What did go out is gone from the buffer, so a retry does not write it twice.
      pending_.erase(0, done);
      Raise("cannot write", path_, errno);
    }
    // A short write only advances done, and the loop sends the rest.
    done += size_t(n);
  }
  pending_.clear();
}

void TextOutputStream::Sync() {
  Flush();
  Check(::fsync(fd_) == 0, "cannot sync");
}

void TextOutputStream::Close() {
  if (fd_ < 0) return;
  int err = 0;
  try {
    Flush();
  } catch (const IOException& e) {
    // The flush error is kept so that the descriptor is still closed before the raise.
    err = e.ErrorNumber();
  }
  int fd = fd_;
  fd_ = -1;
  // Linux releases the descriptor even when close reports EINTR.
  if (::close(fd) != 0 && errno != EINTR && err == 0) err = errno;
  // When both the flush and the close fail, the flush's errno is the one raised.
  if (err != 0) Raise("cannot close", path_, err);
}

}  // namespace rt
