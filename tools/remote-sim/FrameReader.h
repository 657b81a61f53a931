// Reads download frames out of the byte stream that reaches the remote control and judges each
// one: STX "1" "M", a block per row (SOH, index, time, speed, ENQ, effect, font, text, NUL),
// EOT, then the XOR of every byte from "1" through EOT.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace remote_sim {

enum class Verdict { Good, BadChecksum, BadStructure };

struct Frame {
  std::vector<uint8_t> bytes;  // as received, STX through the checksum (or as far as it got)
  Verdict verdict = Verdict::Good;
  std::string reason;  // empty for a good frame
};

class FrameReader {
 public:
  // A frame larger than this is noise, not a frame.  It is far beyond any row set a message
  // file can bring, so that the editor's long downloads can still be checked whole.
  static constexpr size_t kMaxFrame = 4 * 1024 * 1024;

  // Takes received bytes; returns the frames they complete.  A good frame is complete at its
  // checksum.  A frame found broken is swallowed to the end of the burst: the caller ends it with
  // LineIdle once the line has been quiet, so the rest of it is not taken for a new frame.
  std::vector<Frame> Feed(const uint8_t* data, size_t size);
  // The line has been quiet: a frame that was begun and not finished ends here, as bad.
  std::optional<Frame> LineIdle();

  bool InFrame() const { return state_ != State::Idle; }
  // Bytes that came while no frame was being read.
  size_t NoiseBytes() const { return noise_; }

 private:
  enum class State {
    Idle,
    Head1,
    Head2,
    BlockOrEnd,
    Index,
    Time,
    Speed,
    Enq,
    Effect,
    Font,
    Text,
    Checksum,
    Broken
  };
  void Fail(Verdict v, std::string reason);

  State state_ = State::Idle;
  Frame current_;
  int lastIndex_ = -1;
  size_t noise_ = 0;
};

std::string Hex(const std::vector<uint8_t>& bytes);
const char* VerdictName(Verdict v);

}  // namespace remote_sim
