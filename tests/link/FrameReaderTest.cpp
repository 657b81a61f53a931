// The simulator's frame check is what the download tests trust to say "the frame was right",
// so it is held here to the frame's rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameReader.h"

using remote_sim::Frame;
using remote_sim::FrameReader;
using remote_sim::Verdict;

namespace {

// Narrows each int to a byte so control values like 0x02 and character literals can sit in one
// list.
std::vector<uint8_t> Bytes(std::initializer_list<int> v) {
  std::vector<uint8_t> out;
  for (int b : v) out.push_back(static_cast<uint8_t>(b));
  return out;
}

// A frame with its checksum computed, from everything after STX through EOT.
std::vector<uint8_t> Sealed(std::vector<uint8_t> body) {
  // XOR of every byte from index 1 on, so the first byte is left out; for {0x02, 0x31, 0x4D, 0x04}
  // that is 0x31^0x4D^0x04 = 0x78, the last byte of the short good frame below.
  uint8_t x = 0;
  for (size_t i = 1; i < body.size(); ++i) x ^= body[i];
  body.push_back(x);
  return body;
}

// A frame still open when the bytes run out comes back only from LineIdle, not from Feed, so this
// collects both.
std::vector<Frame> FeedAll(FrameReader& r, const std::vector<uint8_t>& b) {
  auto frames = r.Feed(b.data(), b.size());
  if (auto f = r.LineIdle()) frames.push_back(*f);
  return frames;
}

// Literal frames whose last byte is their checksum; they are compared byte for byte, so changing
// any other byte needs the last one recomputed as Sealed does.
const std::vector<uint8_t> kOneRow = Bytes(
    {0x02, 0x31, 0x4D, 0x01, 0x30, 0x31, 0x33, 0x05, 0x42, 0x31, 0x48, 0x49, 0x00, 0x04, 0x3C});
const std::vector<uint8_t> kTwoRows =
    Bytes({0x02, 0x31, 0x4D, 0x01, 0x30, 0x33, 0x33, 0x05, 0x42, 0x32, 0x4F,
           0x50, 0x45, 0x4E, 0x00, 0x01, 0x32, 0x31, 0x34, 0x05, 0x41, 0x31,
           0x57, 0x45, 0x4C, 0x43, 0x4F, 0x4D, 0x45, 0x00, 0x04, 0x31});

}  // namespace

// Feeding one byte at a time must give the same single frame, so the reader has to keep a partial
// frame across Feed calls.
TEST(FrameReader, AcceptsGoodFramesWholeOrInPieces) {
  for (const auto& frame : {kOneRow, kTwoRows, Bytes({0x02, 0x31, 0x4D, 0x04, 0x78})}) {
    FrameReader whole;
    auto got = whole.Feed(frame.data(), frame.size());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].verdict, Verdict::Good) << got[0].reason;
    // The reported bytes are the whole input, checksum included.
    EXPECT_EQ(got[0].bytes, frame);

    FrameReader byByte;
    std::vector<Frame> pieces;
    for (uint8_t b : frame)
      for (auto& f : byByte.Feed(&b, 1)) pieces.push_back(f);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].verdict, Verdict::Good);
  }
}

// The three leading bytes are counted as noise, and two back-to-back frames both come out of one
// Feed call.
TEST(FrameReader, NoiseBeforeAFrameAndTwoFramesInOneBurst) {
  std::vector<uint8_t> burst = Bytes({'U', 0x06, 0x00});
  burst.insert(burst.end(), kOneRow.begin(), kOneRow.end());
  burst.insert(burst.end(), kTwoRows.begin(), kTwoRows.end());
  FrameReader r;
  auto got = r.Feed(burst.data(), burst.size());
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].bytes, kOneRow);
  EXPECT_EQ(got[1].bytes, kTwoRows);
  EXPECT_EQ(r.NoiseBytes(), 3u);
  // The burst ends on a checksum, so nothing is left open.
  EXPECT_FALSE(r.InFrame());
}

TEST(FrameReader, TextMayHoldControlCharactersButNotEndEarly) {
  // Pasted text can carry STX, EOT and the like; only NUL ends a row's text.
  auto frame = Sealed(Bytes(
      {0x02, 0x31, 0x4D, 0x01, 0x30, 0x31, 0x33, 0x05, 0x41, 0x31, 0x02, 0x04, 0x41, 0x00, 0x04}));
  FrameReader r;
  auto got = FeedAll(r, frame);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].verdict, Verdict::Good) << got[0].reason;
}

TEST(FrameReader, RejectsBrokenFrames) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    Verdict verdict;
  };
  std::vector<uint8_t> wrongSum(kOneRow.begin(), kOneRow.end() - 1);
  wrongSum.push_back(kOneRow.back() ^ 1);
  // "checksum over STX too" ends in 0x7A = 0x78 ^ 0x02, the sum a reader would get by wrongly
  // including the first byte; the last two cases are not sealed, so they end before a frame closes
  // and only LineIdle reports them.
  const std::vector<Case> cases = {
      {"checksum off by one bit", wrongSum, Verdict::BadChecksum},
      {"checksum over STX too", Bytes({0x02, 0x31, 0x4D, 0x04, 0x7A}), Verdict::BadChecksum},
      {"second byte", Sealed(Bytes({0x02, 0x32, 0x4D, 0x04})), Verdict::BadStructure},
      {"third byte", Sealed(Bytes({0x02, 0x31, 0x4E, 0x04})), Verdict::BadStructure},
      {"row index 8", Sealed(Bytes({2, '1', 'M', 1, '8', '1', '3', 5, 'A', '1', 'X', 0, 4})),
       Verdict::BadStructure},
      {"rows out of order", Sealed(Bytes({2, '1', 'M', 1,   '3', '1', '3', 5,   'A', '1',
                                          0, 1,   '2', '1', '3', 5,   'A', '1', 0,   4})),
       Verdict::BadStructure},
      {"time 0", Sealed(Bytes({2, '1', 'M', 1, '0', '0', '3', 5, 'A', '1', 0, 4})),
       Verdict::BadStructure},
      {"speed 2", Sealed(Bytes({2, '1', 'M', 1, '0', '1', '2', 5, 'A', '1', 0, 4})),
       Verdict::BadStructure},
      {"no ENQ", Sealed(Bytes({2, '1', 'M', 1, '0', '1', '3', 6, 'A', '1', 0, 4})),
       Verdict::BadStructure},
      {"effect C", Sealed(Bytes({2, '1', 'M', 1, '0', '1', '3', 5, 'C', '1', 0, 4})),
       Verdict::BadStructure},
      {"font 0", Sealed(Bytes({2, '1', 'M', 1, '0', '1', '3', 5, 'A', '0', 0, 4})),
       Verdict::BadStructure},
      {"cut after the text", Bytes({2, '1', 'M', 1, '0', '1', '3', 5, 'A', '1', 'H', 'I', 0}),
       Verdict::BadStructure},
      {"no checksum", Bytes({2, '1', 'M', 4}), Verdict::BadStructure},
  };
  // A fresh reader per case keeps one case's leftovers out of the next.
  for (const auto& c : cases) {
    FrameReader r;
    auto got = FeedAll(r, c.bytes);
    ASSERT_EQ(got.size(), 1u) << c.what;
    EXPECT_EQ(got[0].verdict, c.verdict) << c.what << ": " << got[0].reason;
    EXPECT_FALSE(r.InFrame()) << c.what;
  }
}

TEST(FrameReader, ABrokenFrameIsSwallowedWholeThenTheNextOneReads) {
  // The rest of a broken frame must not be taken for a frame of its own, even when it holds STX.
  auto broken = Bytes({2, '1', 'M', 1, '9', 2, '1', 'M', 4, 0x78});
  // After the bad byte the reader swallows everything until idle, so the embedded 2, '1', 'M', 4,
  // 0x78 (the short good frame) yields nothing and LineIdle returns all ten bytes as one frame.
  FrameReader r;
  EXPECT_TRUE(r.Feed(broken.data(), broken.size()).empty());
  auto idle = r.LineIdle();
  ASSERT_TRUE(idle);
  EXPECT_EQ(idle->verdict, Verdict::BadStructure);
  EXPECT_EQ(idle->bytes.size(), broken.size());
  // Once idle has closed the broken frame, the next good frame reads normally.
  auto got = r.Feed(kOneRow.data(), kOneRow.size());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].verdict, Verdict::Good);
}

// A row header followed by twice kMaxFrame text bytes with no NUL, so the row never ends; the
// reader must stop growing and report at most kMaxFrame + 1 bytes.
TEST(FrameReader, AnEndlessFrameIsCutAtItsLimit) {
  FrameReader r;
  std::vector<uint8_t> head = Bytes({2, '1', 'M', 1, '0', '1', '3', 5, 'A', '1'});
  r.Feed(head.data(), head.size());
  std::vector<uint8_t> text(FrameReader::kMaxFrame * 2, 'A');
  EXPECT_TRUE(r.Feed(text.data(), text.size()).empty());
  auto f = r.LineIdle();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->verdict, Verdict::BadStructure);
  EXPECT_LE(f->bytes.size(), FrameReader::kMaxFrame + 1);
}
