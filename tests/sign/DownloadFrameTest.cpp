// The download frame, byte for byte, and its checksum.
#include <gtest/gtest.h>

#include <sstream>

#include "runtime/ControlCharacters.h"
#include "sign/DownloadFrame.h"

namespace {

using sign::MessageRow;
using sign::MessageRows;

std::string Bytes(const char* hex) {
  std::istringstream in(hex);
  std::string out;
  for (unsigned v; in >> std::hex >> v;) out += char(v);
  return out;
}

MessageRow Row(const String& effect, int time, int speed, int font, const String& text) {
  MessageRow r;
  r.effect = effect;
  r.timeIndex = time;
  r.speedIndex = speed;
  r.fontIndex = font;
  r.font = font == 1 ? "Big" : "Small";
  r.text = text;
  r.state = 1;
  return r;
}

TEST(DownloadFrame, WorkedExamples) {
  MessageRows one{};
  one[0] = Row("Hold", 0, 0, 0, "HI");
  EXPECT_EQ(sign::build_protocol(one), Bytes("02 31 4D 01 30 31 33 05 42 31 48 49 00 04 3C"));

  MessageRows two{};
  two[0] = Row("Hold", 2, 0, 1, "OPEN");
  two[2] = Row("Scroll", 0, 1, 0, "WELCOME");
  EXPECT_EQ(sign::build_protocol(two),
            Bytes("02 31 4D 01 30 33 33 05 42 32 4F 50 45 4E 00 01 32 31 34 05 41 31 57 45 4C 43 "
                  "4F 4D 45 00 04 31"));
}

TEST(DownloadFrame, NoEnabledRowAndAnEmptyEnabledRow) {
  MessageRows rows{};
  rows[3] = Row("Hold", 0, 0, 0, "TEXT");
  rows[3].state = 0;
  EXPECT_EQ(sign::build_protocol(rows), Bytes("02 31 4D 04 78"));

  rows[3] = Row("Scroll", 8, 2, 1, "");
  const std::string frame = sign::build_protocol(rows);
  EXPECT_EQ(frame.substr(3, 8), Bytes("01 33 39 35 05 41 32 00"));
  EXPECT_EQ(frame.size(), 5u + 8u);
}

TEST(DownloadFrame, BlocksFollowTheRowsWhateverOrderTheyWereEnabledIn) {
  MessageRows rows{};
  rows[7] = Row("Scroll", 0, 0, 0, "LAST");
  rows[1] = Row("Hold", 0, 0, 0, "FIRST");
  const std::string frame = sign::build_protocol(rows);
  ASSERT_EQ(frame.size(), 5u + 8 + 5 + 8 + 4);
  EXPECT_EQ(frame[4], '1');              // screen row 2
  EXPECT_EQ(frame[3 + 8 + 5 + 1], '7');  // screen row 8
  EXPECT_EQ(frame.substr(3 + 13 + 7, 4), "LAST");
}

TEST(DownloadFrame, DisabledPopupsAreStillCarried) {
  MessageRows rows{};
  rows[0] = Row("Hold", 4, 0, 0, "HI");
  const std::string before = sign::build_protocol(rows);
  rows[0].speedIndex = 2;  // the speed of a Hold row
  const std::string after = sign::build_protocol(rows);
  EXPECT_EQ(after[6], '5');
  EXPECT_NE(before.back(), after.back());
  rows[0] = Row("Scroll", 0, 0, 0, "HI");
  rows[0].timeIndex = 8;  // the time of a Scroll row
  EXPECT_EQ(sign::build_protocol(rows)[5], '9');
}

TEST(DownloadFrame, PopupsWithNoSelectedRow) {
  MessageRows rows{};
  rows[0] = Row("", -1, -1, -1, "A");
  EXPECT_EQ(sign::build_protocol(rows).substr(3, 9), Bytes("01 30 30 32 05 41 30 41 00"));
  rows[0].effect = "hold";  // equality without regard to case
  EXPECT_EQ(sign::build_protocol(rows)[8], 'B');
  rows[0].effect = "Hold it";  // equality, not containment
  EXPECT_EQ(sign::build_protocol(rows)[8], 'A');
}

TEST(DownloadFrame, TextIsOneBytePerCharacterAndNeverAControlByte) {
  // Every control character, however it came into the text, goes out as "?": inside a block
  // the remote control would take NUL for the block's end, EOT for the frame's, STX and SOH
  // for new starts.  The checksum covers what is sent.
  struct Case {
    std::string text;
    const char* sent;
  };
  const std::vector<Case> cases = {
      {"AZ @", "41 5A 20 40"},
      {std::string("A\0B", 3), "41 3F 42"},
      {"\x01\x02\x04\x05", "3F 3F 3F 3F"},
      {"\t\n\r\x1B\x1F", "3F 3F 3F 3F 3F"},
      {"\x7F~", "3F 7E"},
      {"\xC0\x80\xC1\xBF", "3F 3F"},      // over-long forms of NUL and DEL
      {"\xC3\x89\xE2\x82\xAC", "C9 3F"},  // Latin-1 as its code, beyond it "?"
      // The edge of one byte per character: U+00FF is the byte FF, U+0100 and up are "?",
      // never the low byte of their code (00, 01, 80), which would end or restart a block.
      {"\xC3\xBF\xC4\x80\xC4\x81\xC6\x80", "FF 3F 3F 3F"},
  };
  for (const Case& c : cases) {
    MessageRows rows{};
    rows[0] = Row("Hold", 0, 0, 0, c.text);
    const std::string frame = sign::build_protocol(rows);
    const std::string sent = Bytes(c.sent);
    EXPECT_EQ(frame.substr(10, sent.size() + 1), sent + std::string(1, '\0')) << c.sent;
    EXPECT_EQ(frame.size(), 15 + sent.size() - 2) << c.sent;
    unsigned char xorOfSent = 0;  // every byte after STX, up to the EOT
    for (size_t k = 1; k + 1 < frame.size(); ++k) xorOfSent ^= static_cast<unsigned char>(frame[k]);
    EXPECT_EQ(static_cast<unsigned char>(frame.back()), xorOfSent) << c.sent;
    for (size_t k = 10; k < 10 + sent.size(); ++k)
      EXPECT_FALSE(IsControlCharacter(static_cast<unsigned char>(frame[k]))) << c.sent;
  }
  MessageRows rows{};
  rows[0] = Row("Hold", 0, 0, 0, "\xC3\x89\xE2\x82\xAC");
  EXPECT_EQ(sign::build_protocol(rows), Bytes("02 31 4D 01 30 31 33 05 42 31 C9 3F 00 04 CB"));
  rows[0].text = "\xC3\xBF\xC4\x80";  // U+00FF U+0100
  EXPECT_EQ(sign::build_protocol(rows), Bytes("02 31 4D 01 30 31 33 05 42 31 FF 3F 00 04 FD"));
}

TEST(DownloadFrame, LongestFrame) {
  MessageRows rows{};
  for (auto& r : rows) r = Row("Scroll", 0, 0, 0, "ABCDEFGHIJKLMNOPQRSTUVWXY");
  const std::string frame = sign::build_protocol(rows);
  EXPECT_EQ(frame.size(), 269u);
  EXPECT_EQ(frame.substr(0, 3), Bytes("02 31 4D"));
  EXPECT_EQ(frame.substr(3, 33), Bytes("01 30 31 33 05 41 31 41 42 43 44 45 46 47 48 49 4A 4B 4C "
                                       "4D 4E 4F 50 51 52 53 54 55 56 57 58 59 00"));
  EXPECT_EQ(frame.substr(3 + 7 * 33, 2), Bytes("01 37"));
  // Eight blocks that differ only in their index 0..7 cancel out in the XOR: what is left is
  // 31 ^ 4D ^ 04.
  EXPECT_EQ(frame.substr(frame.size() - 3), Bytes("00 04 78"));
}

TEST(ChksumCal, XorFromTheSecondByteOn) {
  EXPECT_EQ(sign::chksum_cal(Bytes("02 31 4D 04")), Bytes("78"));
  EXPECT_EQ(sign::chksum_cal(Bytes("FF 31 31")), std::string(1, '\0'));  // a zero checksum is a NUL
  EXPECT_EQ(sign::chksum_cal(Bytes("02")), std::string(1, '\0'));
  EXPECT_EQ(sign::chksum_cal(Bytes("02 80 01")), Bytes("81"));
}

}  // namespace
