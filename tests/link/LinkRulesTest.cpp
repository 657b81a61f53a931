// The link's rules as plain values: the refusal texts of a download, the reading of the remote
// control's answer and what each answer shows.
#include <gtest/gtest.h>

#include "link/LinkRules.h"

using namespace remotelink;

namespace {

// Starts from value-initialised, unticked rows and ticks the listed zero-based indices with their
// text; refusals number rows from 1, so index 2 shows as "Line# 3".
sign::MessageRows Rows(std::initializer_list<std::pair<int, const char*>> ticked) {
  sign::MessageRows rows{};
  for (auto [row, text] : ticked) {
    rows[static_cast<size_t>(row)].state = 1;
    rows[static_cast<size_t>(row)].text = text;
  }
  return rows;
}

}  // namespace

// Empty ticked rows are checked before control characters, and unticked rows are never listed,
// whatever they hold.
TEST(DownloadRefusal, ChecksTheRowsInOrder) {
  struct Case {
    const char* what;
    sign::MessageRows rows;
    std::optional<String> refusal;
  };
  auto untickedWithText = Rows({});
  untickedWithText[0].text = "HELLO";
  auto untickedEmptyBeside = Rows({{0, "HI"}});  // rows 2..8 unticked and empty
  // Ticked index 2 is empty while unticked index 5 has text, so the message check passes but row 3
  // is still refused as empty.
  auto otherRowText = Rows({{2, ""}});
  otherRowText[5].text = "UNTICKED TEXT";
  auto withNul = Rows({{0, "HI"}, {1, "A\tB"}, {4, "X"}});
  // The appended NUL makes index 4 ("Line# 5") hold a control character, beside the tab in index 1
  // ("Line# 2").
  withNul[4].text += '\0';
  auto untickedControl = Rows({{0, "HI"}});
  untickedControl[3].text = "A\tB";
  // The cases also fix that DEL and the over-long two-byte NUL count as control characters while
  // UTF-8 letters such as É and the euro sign do not.
  const std::vector<Case> cases = {
      {"nothing ticked, whatever the texts", untickedWithText,
       "Please Enter At Least One Message."},
      {"ticked rows, no text anywhere", Rows({{1, ""}, {4, ""}}),
       "Please Enter At Least One Message."},
      {"rows 3 and 7 ticked and empty", Rows({{0, "HI"}, {2, ""}, {6, ""}}),
       " Line# 3 Line# 7 is empty."},
      {"a ticked empty row beside an unticked text", otherRowText, " Line# 3 is empty."},
      {"an unticked empty row is never listed", untickedEmptyBeside, std::nullopt},
      {"one blank is a text", Rows({{0, " "}}), std::nullopt},
      {"control characters in ticked rows", withNul, " Line# 2 Line# 5 holds a control character."},
      {"DEL and an over-long NUL", Rows({{2, "A\x7F"}, {6, "A\xC0\x80"}}),
       " Line# 3 Line# 7 holds a control character."},
      {"an empty row is named before a control character", Rows({{0, "\x1B"}, {1, ""}}),
       " Line# 2 is empty."},
      {"an unticked row may hold one", untickedControl, std::nullopt},
      {"Latin-1 and beyond are no control characters", Rows({{0, "\xC3\x89\xE2\x82\xAC"}}),
       std::nullopt},
      {"all eight full",
       Rows({{0, "A"}, {1, "B"}, {2, "C"}, {3, "D"}, {4, "E"}, {5, "F"}, {6, "G"}, {7, "H"}}),
       std::nullopt},
  };
  // nullopt means the download may go ahead.
  for (const auto& c : cases) EXPECT_EQ(DownloadRefusal(c.rows), c.refusal) << c.what;
}

// Only the first character of what was received decides the answer; anything after it is ignored.
TEST(Answer, TheFirstCharacterDecidesAndEachShowsItsText) {
  struct Case {
    String received;
    Answer answer;
    std::optional<String> immediate;
    String late;
    Color back;
  };
  const String ack(1, '\x06'), nak(1, '\x15');
  const String success = "Download to Remote Control Successful!",
               failed = "Download to Remote Control Failed!",
               readError = "Feedback Read Error! Please Check Connection Settings!";
  // Only nothing at all leaves the button's own read without a result.
  const std::vector<Case> cases = {
      {ack, Answer::Ack, success, success, kGreen},
      {ack + "ZZZ" + nak, Answer::Ack, success, success, kGreen},
      {nak + ack, Answer::Nak, failed, failed, kRed},
      {"", Answer::Nothing, std::nullopt, "No Feedback Received! Please Check Connection Settings!",
       kRed},
      {String(1, '\0') + ack, Answer::Other, readError, readError, kRed},
      {"U" + ack, Answer::Other, readError, readError, kRed},
      {"\xC3\x86", Answer::Other, readError, readError, kRed},
  };
  for (const auto& c : cases) {
    Answer a = ReadAnswer(c.received);
    EXPECT_EQ(a, c.answer) << c.late;
    auto immediate = ImmediateResult(a);
    // ImmediateResult is empty only for Nothing here, so the expected text and the absent result
    // are compared as one optional.
    EXPECT_EQ(immediate ? std::optional<String>(immediate->text) : std::nullopt, c.immediate);
    if (immediate) {
      // The colour can only be checked when there is an immediate result, but LateResult always
      // has one.
      EXPECT_EQ(immediate->back, c.back);
    }
    EXPECT_EQ(LateResult(a).text, c.late);
    EXPECT_EQ(LateResult(a).back, c.back);
  }
}

TEST(PortNames, DeviceNameAndOpenFailure) {
  EXPECT_EQ(SerialDeviceName("A1B2C3"), "/dev/tty.usbserial-A1B2C3");
  EXPECT_EQ(OpenFailedMessage("A1B2C3"), "The COM Port A1B2C3 Open Failed!");
  // An empty id keeps both spaces around it in the message.
  EXPECT_EQ(OpenFailedMessage(""), "The COM Port  Open Failed!");
}
