/*
 * Recognises download frames byte by byte with a state machine that carries over between Feed
 * calls. Idle skips everything but STX, the header and per-row states check each field, Text runs
 * until NUL, and the byte after EOT is compared with the XOR checksum. A wrong byte moves the
 * reader to Broken through Fail, and it keeps collecting until the caller reports a quiet line
 * with LineIdle, which hands out the unfinished or broken frame. Hex and VerdictName format
 * results for the report.
 */
#include "FrameReader.h"

namespace remote_sim {
namespace {
constexpr uint8_t kNul = 0x00, kSoh = 0x01, kStx = 0x02, kEot = 0x04, kEnq = 0x05;

bool Between(uint8_t b, char lo, char hi) { return b >= uint8_t(lo) && b <= uint8_t(hi); }
}  // namespace

// The verdict and reason are fixed here; later bytes of the burst are only stored, never judged
// again.
void FrameReader::Fail(Verdict v, std::string reason) {
  current_.verdict = v;
  current_.reason = std::move(reason);
  state_ = State::Broken;
}

std::vector<Frame> FrameReader::Feed(const uint8_t* data, size_t size) {
  std::vector<Frame> done;
  for (size_t i = 0; i < size; ++i) {
    uint8_t b = data[i];
    if (state_ == State::Idle) {
      // Anything outside a frame is counted as noise, never delivered as a frame.
      if (b != kStx) {
        ++noise_;
        continue;
      }
      // lastIndex_ is reset so that the first row may carry any index from 0.
      current_ = Frame{};
      lastIndex_ = -1;
      state_ = State::Head1;
      current_.bytes.push_back(b);
      continue;
    }
    if (state_ == State::Broken) {
      // Stored bytes are capped at kMaxFrame, so a long noisy burst cannot grow the buffer without
      // bound.
      if (current_.bytes.size() < kMaxFrame) current_.bytes.push_back(b);
      continue;
    }
    current_.bytes.push_back(b);
    // The byte is pushed before the size check, so the frame that fails holds kMaxFrame + 1 bytes.
    if (current_.bytes.size() > kMaxFrame) {
      Fail(Verdict::BadStructure, "frame longer than " + std::to_string(kMaxFrame) + " bytes");
      continue;
    }
    switch (state_) {
      case State::Head1:
        if (b == '1')
          state_ = State::Head2;
        else
          Fail(Verdict::BadStructure, "second byte is not \"1\"");
        break;
      case State::Head2:
        if (b == 'M')
          state_ = State::BlockOrEnd;
        else
          Fail(Verdict::BadStructure, "third byte is not \"M\"");
        break;
      case State::BlockOrEnd:
        if (b == kSoh)
          state_ = State::Index;
        else if (b == kEot)
          state_ = State::Checksum;
        else
          Fail(Verdict::BadStructure, "neither SOH nor EOT after a block");
        break;
      case State::Index:
        if (!Between(b, '0', '7'))
          Fail(Verdict::BadStructure, "row index out of 0..7");
        else if (b - '0' <= lastIndex_)
          Fail(Verdict::BadStructure, "row indexes not ascending");
        else {
          lastIndex_ = b - '0';
          state_ = State::Time;
        }
        break;
      case State::Time:
        if (Between(b, '1', '9'))
          state_ = State::Speed;
        else
          Fail(Verdict::BadStructure, "display time out of 1..9");
        break;
      case State::Speed:
        if (Between(b, '3', '5'))
          state_ = State::Enq;
        else
          Fail(Verdict::BadStructure, "scroll speed out of 3..5");
        break;
      case State::Enq:
        if (b == kEnq)
          state_ = State::Effect;
        else
          Fail(Verdict::BadStructure, "no ENQ after the speed");
        break;
      case State::Effect:
        if (b == 'A' || b == 'B')
          state_ = State::Font;
        else
          Fail(Verdict::BadStructure, "effect is neither A nor B");
        break;
      case State::Font:
        if (b == '1' || b == '2')
          state_ = State::Text;
        else
          Fail(Verdict::BadStructure, "font is neither 1 nor 2");
        break;
      case State::Text:
        // Any byte but NUL, STX included, is text, so a frame with no rows (STX "1" "M" EOT) is
        // also accepted.
        if (b == kNul) state_ = State::BlockOrEnd;
        break;
      case State::Checksum: {
        uint8_t x = 0;
        // Index 0 (STX) and the last byte (the checksum just pushed) are left out. For STX "1" "M"
        // EOT: 0x31 ^ 0x4D ^ 0x04 = 0x78.
        for (size_t k = 1; k + 1 < current_.bytes.size(); ++k) x ^= current_.bytes[k];
        if (x != b) {
          // A checksum mismatch still ends the frame normally and delivers it at once, unlike a
          // structural fault.
          current_.verdict = Verdict::BadChecksum;
          current_.reason = "checksum " + Hex({b}) + ", expected " + Hex({x});
        }
        done.push_back(std::move(current_));
        current_ = Frame{};
        state_ = State::Idle;
        break;
      }
      case State::Idle:
      case State::Broken:
        break;
    }
  }
  return done;
}

std::optional<Frame> FrameReader::LineIdle() {
  if (state_ == State::Idle) return std::nullopt;
  // A frame stopped mid-way becomes bad here; a Broken one keeps the reason it already has.
  if (state_ != State::Broken) Fail(Verdict::BadStructure, "frame cut short");
  Frame f = std::move(current_);
  current_ = Frame{};
  state_ = State::Idle;
  return f;
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i) out += ' ';
    // Upper-case pairs separated by spaces: {0x06, 0x15} gives "06 15".
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

const char* VerdictName(Verdict v) {
  switch (v) {
    case Verdict::Good:
      return "good";
    case Verdict::BadChecksum:
      return "bad checksum";
    case Verdict::BadStructure:
      return "bad structure";
  }
  // Reached only for a value outside the enumerators, which the switch does not cover.
  return "?";
}

}  // namespace remote_sim
