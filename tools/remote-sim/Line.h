// The remote control's end of the serial line: a device opened at 9600 baud, 8N1, raw, or a
// descriptor handed over by the caller (the master side of a pseudo-terminal).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace remote_sim {

class Line {
 public:
  // Opens path; on failure returns false with a text in error.
  bool Open(const std::string& path, std::string& error);
  // Takes over fd.  A pseudo-terminal master sees hang-ups whenever the editor closes its end;
  // such a line waits for the next open instead of ending.
  void Adopt(int fd);
  ~Line();

  enum class ReadResult { Data, Timeout, Closed, Interrupted };
  // Waits up to timeoutMs (-1: no limit) for bytes.
  ReadResult Read(uint8_t* buf, size_t cap, size_t& got, int timeoutMs);
  // Writes all of it unless the line stays blocked for stallMs or stop becomes true.
  bool WriteAll(const uint8_t* data, size_t size, const volatile bool& stop, int stallMs = 10000);

 private:
  int fd_ = -1;
  bool waitsForReopen_ = false;
};

}  // namespace remote_sim
