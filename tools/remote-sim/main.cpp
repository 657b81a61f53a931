// remote-sim: plays the sign's remote control on a serial line, so that the editor's download
// can be tried and tested without a sign.  It reads download frames, checks their structure and
// checksum, and answers as told.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "FakeAdapterRun.h"
#include "FrameReader.h"
#include "Line.h"

namespace {

// The one-byte answers of the remote control.
constexpr uint8_t kAck = 0x06, kNak = 0x15;

const char kHelp[] =
    R"(Usage: remote-sim [OPTION]... DEVICE
       remote-sim [OPTION]... --fd=N
       remote-sim [OPTION]... --fake-adapter=SERIAL -- PROGRAM [ARGUMENT]...

Plays the sign's remote control on a serial line: reads each download frame the editor
sends (STX "1" "M", one block per row, EOT, XOR checksum), checks its structure and
checksum, and answers ACK (6) or NAK (21) as the remote control would.  DEVICE is opened
at 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control.

Answers:
  --answer=MODE   check    ACK for a good frame, NAK for a bad one (the default)
                  ack      always ACK
                  nak      always NAK
                  garbage  one byte that is neither ACK nor NAK (see --garbage)
                  silent   no answer at all
  --garbage=HEX   the byte that garbage answers with (default 3F, "?")
  --trailing=N    send N more bytes ("Z") after the answer byte
  --flood=N       answer every frame with N bytes of noise ("U") in place of the answer
  --delay=MS      answer MS milliseconds after the frame has ended (a late answer)
  --gap=MS        a frame that stops or goes wrong is answered once the line has been
                  quiet this long (default 100)

Other options:
  --fd=N          use the already open descriptor N (for example the master side of a
                  pseudo-terminal) in place of DEVICE; a closed far end is waited for
  --hex           print each frame received on standard output, in hexadecimal, one
                  line per frame
  --pace=BAUD     read no faster than a line of BAUD baud carries (10 bits a byte), so that
                  a pseudo-terminal or an emulated tty backs up as a real line would
  --ready         print the line "ready" on standard output once the line is open and
                  the simulator reads it
  --count=N       stop after N frames
  --quiet         no report on standard error
  --help          show this text

Trying the editor without a sign or an adapter:
  --fake-adapter=SERIAL
                  make a fake remote-control adapter (FTDI 0403:6015 with that USB serial
                  number, tty /dev/ttyUSB0) in a umockdev testbed, start PROGRAM inside
                  it, and play the remote control on the adapter's line until PROGRAM
                  ends.  PROGRAM sees that adapter, and no other USB device, e.g.
    remote-sim --hex --fake-adapter=A1B2C3 -- signeditor
  Then download from the editor (its pro mode, Ctrl+P, has the COM box for the serial
  number): each frame shows here in hexadecimal and the editor shows the answer.

With real hardware, two USB-serial adapters joined by a null-modem cable do the same:
run remote-sim on the second adapter's device (remote-sim --hex /dev/ttyUSB1) and give
the editor the first one.
)";

// Set by the signal handler and read by the main loop and by WriteAll, which stops writing once it
// is true.
volatile bool gStop = false;
void OnSignal(int) { gStop = true; }

struct Options {
  std::string device;
  int fd = -1;
  std::string answer = "check";
  uint8_t garbage = '?';
  long trailing = 0;
  // -1 means no flood; 0 floods with nothing, so the frame gets no answer.
  long flood = -1;
  long delayMs = 0;
  long gapMs = 100;
  // -1 means no limit on the number of frames.
  long count = -1;
  // Bytes per second for pacing; 0 reads at full speed.
  long pace = 0;
  bool hex = false;
  bool quiet = false;
  bool ready = false;
  std::string fakeSerial;
  bool fake = false;
  // Points into argv at the word after "--", so it is a null-ended argument list.
  char** command = nullptr;  // after "--"
};

// Accepts only a whole non-negative decimal number that fits a long: "12x", "", "-3" and
// out-of-range values all fail.
bool Number(const char* text, long& out) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  if (errno || !end || *end || end == text || v < 0) return false;
  out = v;
  return true;
}

// Returns 0 to go on, or the exit status.
int Parse(int argc, char** argv, Options& o) {
  // Options may come in any order; a later option of the same kind overrides an earlier one.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* name, const char*& v) {
      size_t n = std::strlen(name);
      // The name must be followed directly by "=", so "--fdx=3" or a bare "--fd" is not taken as
      // --fd.
      if (a.compare(0, n, name) != 0 || a.size() <= n || a[n] != '=') return false;
      v = argv[i] + n + 1;
      return true;
    };
    const char* v = nullptr;
    long num = 0;
    bool ok = true;
    if (a == "--help" || a == "-h") {
      std::fputs(kHelp, stdout);
      // The negative value tells main to exit with status 0 once the help has been shown.
      return -1;
    } else if (a == "--hex") {
      o.hex = true;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--ready") {
      o.ready = true;
    } else if (value("--answer", v)) {
      o.answer = v;
      ok = o.answer == "check" || o.answer == "ack" || o.answer == "nak" || o.answer == "garbage" ||
           o.answer == "silent";
    } else if (value("--garbage", v)) {
      char* end = nullptr;
      unsigned long b = std::strtoul(v, &end, 16);
      // The text is read as hex, e.g. "3F" gives 0x3F; the whole text must be used and the byte
      // must be below 256.
      ok = end && !*end && end != v && b < 256;
      o.garbage = static_cast<uint8_t>(b);
    } else if (value("--trailing", v)) {
      ok = Number(v, o.trailing);
    } else if (value("--flood", v)) {
      ok = Number(v, o.flood);
    } else if (value("--delay", v)) {
      ok = Number(v, o.delayMs);
    } else if (value("--gap", v)) {
      ok = Number(v, o.gapMs) && o.gapMs > 0;
    } else if (value("--pace", v)) {
      ok = Number(v, o.pace) && o.pace > 0;
    } else if (value("--count", v)) {
      ok = Number(v, o.count);
    } else if (value("--fake-adapter", v)) {
      o.fake = true;
      o.fakeSerial = v;
    } else if (a == "--") {
      // Everything after "--" belongs to the program and is not parsed; "--" with nothing after
      // leaves command null.
      if (i + 1 < argc) o.command = argv + i + 1;
      break;
    } else if (value("--fd", v)) {
      ok = Number(v, num) && num <= 65535;
      o.fd = static_cast<int>(num);
    } else if (!a.empty() && a[0] != '-' && o.device.empty()) {
      o.device = a;
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "remote-sim: bad argument \"%s\" (try --help)\n", argv[i]);
      return 2;
    }
  }
  // Exactly one source of the line is allowed, and a command is required with --fake-adapter and
  // rejected without it: "--fd=3 /dev/ttyUSB1" gives 2 and is refused.
  int roads = !o.device.empty() + (o.fd >= 0) + o.fake;
  if (roads != 1 || (o.fake != (o.command != nullptr))) {
    std::fprintf(stderr,
                 "remote-sim: give one of DEVICE, --fd=N or --fake-adapter=SERIAL -- PROGRAM "
                 "(try --help)\n");
    return 2;
  }
  return 0;
}

std::vector<uint8_t> AnswerFor(const Options& o, const remote_sim::Frame& f) {
  std::vector<uint8_t> out;
  // Flood replaces the answer mode, and no trailing bytes are added to it.
  if (o.flood >= 0) return std::vector<uint8_t>(static_cast<size_t>(o.flood), 'U');
  if (o.answer == "check")
    out.push_back(f.verdict == remote_sim::Verdict::Good ? kAck : kNak);
  else if (o.answer == "ack")
    out.push_back(kAck);
  else if (o.answer == "nak")
    out.push_back(kNak);
  else if (o.answer == "garbage")
    out.push_back(o.garbage);
  // Trailing bytes follow only a real answer; silent stays silent.
  if (!out.empty()) out.insert(out.end(), static_cast<size_t>(o.trailing), 'Z');
  return out;
}

// Looks only at the first byte, so a flood of "U" reports as other bytes and an empty flood as
// nothing.
const char* AnswerName(const std::vector<uint8_t>& a) {
  if (a.empty()) return "nothing";
  if (a[0] == kAck) return "ACK";
  if (a[0] == kNak) return "NAK";
  return "other bytes";
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  // Zero means go on; help (-1) exits with 0, an error with its status.
  if (int r = Parse(argc, argv, o)) return r < 0 ? 0 : r;

  // No SA_RESTART flag, so a signal interrupts poll and the loop gets back to its gStop check at
  // once.
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  // A write to a closed far end then fails with an error instead of killing the simulator.
  signal(SIGPIPE, SIG_IGN);

  remote_sim::Line line;
  std::string where = o.device;
  remote_sim::FakeAdapterRun fake;
  if (o.fake) {
    std::string error;
    if (!fake.Start(o.fakeSerial, o.command, error)) {
      std::fprintf(stderr, "remote-sim: %s\n", error.c_str());
      return 1;
    }
    // The testbed's end of the emulated tty is adopted as a reopenable line, so the program
    // closing its tty does not end the simulator.
    line.Adopt(fake.TakeOtherSide());
    where = "the fake adapter " + o.fakeSerial + " (" + fake.DevicePath() + ")";
  } else if (o.fd >= 0) {
    line.Adopt(o.fd);
    where = "descriptor " + std::to_string(o.fd);
  } else {
    std::string error;
    if (!line.Open(o.device, error)) {
      std::fprintf(stderr, "remote-sim: cannot open %s\n", error.c_str());
      return 1;
    }
  }
  if (!o.quiet)
    std::fprintf(stderr, "remote-sim: listening on %s, answer mode %s\n", where.c_str(),
                 o.flood >= 0 ? "flood" : o.answer.c_str());

  if (o.ready) {
    std::printf("ready\n");
    std::fflush(stdout);
  }

  remote_sim::FrameReader reader;
  long frames = 0;
  auto handle = [&](const remote_sim::Frame& f) {
    if (o.hex) {
      std::printf("%s\n", remote_sim::Hex(f.bytes).c_str());
      std::fflush(stdout);
    }
    std::vector<uint8_t> answer = AnswerFor(o, f);
    // The delay comes after the frame is complete and before any byte of the answer.
    if (o.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(o.delayMs));
    // An empty answer counts as sent; gStop lets a signal cut a long write short.
    bool sent = answer.empty() || line.WriteAll(answer.data(), answer.size(), gStop);
    if (!o.quiet)
      std::fprintf(stderr, "remote-sim: frame of %zu bytes, %s%s%s; answered %s%s\n",
                   f.bytes.size(), remote_sim::VerdictName(f.verdict), f.reason.empty() ? "" : ": ",
                   f.reason.c_str(), AnswerName(answer), sent ? "" : " (not all sent)");
    ++frames;
  };

  uint8_t buf[4096];
  // Without a fake adapter there is no program to wait for.
  auto programRunning = [&] { return !o.fake || !fake.Ended(); };
  while (!gStop && (o.count < 0 || frames < o.count) && programRunning()) {
    size_t got = 0;
    // Paced: about 10 ms of the line's bytes at a time, then the time they take on it.
    const size_t want =
        o.pace ? std::clamp<size_t>(size_t(o.pace) / 1000, 1, sizeof buf) : sizeof buf;
    // Inside a frame the wait is the gap, so a stopped frame is ended after that much quiet;
    // otherwise 500 ms, so the loop rechecks its conditions regularly.
    auto r = line.Read(buf, want, got, reader.InFrame() ? static_cast<int>(o.gapMs) : 500);
    // The sleep is 10 bit times per byte: with --pace=9600 the read takes 9 bytes and then sleeps
    // 9 * 10,000,000 / 9600 = 9375 µs.
    if (o.pace && got)
      std::this_thread::sleep_for(std::chrono::microseconds(long(got) * 10'000'000 / o.pace));
    if (r == remote_sim::Line::ReadResult::Closed) {
      if (!o.quiet) std::fprintf(stderr, "remote-sim: the line was closed\n");
      break;
    }
    if (r == remote_sim::Line::ReadResult::Timeout) {
      // Outside a frame LineIdle returns nothing, so a timeout then only lets the loop check its
      // conditions again.
      if (auto f = reader.LineIdle()) handle(*f);
      continue;
    }
    // An interrupted read leaves got at 0, so Feed returns no frames.
    for (auto& f : reader.Feed(buf, got)) {
      handle(f);
      // Only this loop is left: frames after the Nth in the same chunk are neither answered nor
      // counted, and the outer condition then ends the run.
      if (o.count >= 0 && frames >= o.count) break;
    }
  }
  return 0;
}
