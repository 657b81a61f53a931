/*
 * Wraps one descriptor for the serial line: Open configures a device as raw 8N1 at 9600 baud,
 * while Adopt takes a descriptor as it is and marks it as one whose far end may close and reopen.
 * Read waits with poll and then reads without blocking; WriteAll retries until everything is
 * written or the line stalls. The descriptor is closed by the destructor in either case.
 */
#include "Line.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace remote_sim {

bool Line::Open(const std::string& path, std::string& error) {
  // O_NOCTTY keeps the device from becoming the process's controlling terminal; the reads rely on
  // O_NONBLOCK after poll.
  fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  termios t{};
  // Something that is not a terminal fails tcgetattr and is still used as a plain byte stream.
  if (tcgetattr(fd_, &t) == 0) {
    cfmakeraw(&t);
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    t.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_iflag &= ~tcflag_t{IXON | IXOFF | IXANY};
    // Not every device takes every setting (a pseudo-terminal ignores the speed); what it takes
    // is enough for a byte stream.
    tcsetattr(fd_, TCSANOW, &t);
  }
  return true;
}

void Line::Adopt(int fd) {
  fd_ = fd;
  waitsForReopen_ = true;
  // Non-blocking is forced because Read and WriteAll rely on poll followed by a read or write that
  // must not block.
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

Line::~Line() {
  if (fd_ >= 0) ::close(fd_);
}

Line::ReadResult Line::Read(uint8_t* buf, size_t cap, size_t& got, int timeoutMs) {
  got = 0;
  pollfd p{fd_, POLLIN, 0};
  int r = ::poll(&p, 1, timeoutMs);
  if (r < 0) return errno == EINTR ? ReadResult::Interrupted : ReadResult::Closed;
  if (r == 0) return ReadResult::Timeout;
  ssize_t n = ::read(fd_, buf, cap);
  if (n > 0) {
    got = static_cast<size_t>(n);
    return ReadResult::Data;
  }
  // A zero read (end of file or hang-up) and errors other than these two reach the checks below.
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return ReadResult::Interrupted;
  if (waitsForReopen_) {
    // The editor's end is closed just now; look again shortly.
    ::usleep(20 * 1000);
    return ReadResult::Timeout;
  }
  return ReadResult::Closed;
}

bool Line::WriteAll(const uint8_t* data, size_t size, const volatile bool& stop, int stallMs) {
  size_t done = 0;
  int stalled = 0;
  while (done < size && !stop) {
    ssize_t n = ::write(fd_, data + done, size - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      stalled = 0;
      continue;
    }
    // EIO is treated like a full buffer, so a far end that is closed for now is waited on instead
    // of failing the write.
    if (n < 0 && errno != EAGAIN && errno != EINTR && errno != EIO) return false;
    if (stalled >= stallMs) return false;
    pollfd p{fd_, POLLOUT, 0};
    ::poll(&p, 1, 50);
    // Only 50 ms polls that end without room add to the stall, so the default of 10000 allows 200
    // of them in a row; any progress resets it.
    if (!(p.revents & POLLOUT)) stalled += 50;
  }
  return done == size;
}

}  // namespace remote_sim
