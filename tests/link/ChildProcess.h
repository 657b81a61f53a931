// Programs that link tests run beside themselves: the remote-control simulator and socat.  Each
// child is ended by its own process id when its holder goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace linktest {

class ChildProcess {
 public:
  // Starts argv[0] with its standard output on a pipe that ReadLine reads.  passFd, when not
  // -1, is handed to the child as descriptor 3.  The child runs without umockdev's preload.
  ChildProcess(std::vector<std::string> argv, int passFd = -1);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Running() const { return pid_ > 0; }
  // True once the child has ended by itself (it is then reaped).
  bool Exited();
  // One line of the child's output, without its end; nothing when none came in time.
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
  // Waits for the child to end by itself; returns its exit status (-1 when it died of a
  // signal).
  int Wait();
  // SIGTERM, then waits; returns the exit status (-1 when it died of a signal).
  int Stop();

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
};

// The remote-control simulator on descriptor 3 (passFd) or on a device path.
std::vector<std::string> RemoteSimArgs(std::vector<std::string> options);

// A pair of joined pseudo-terminals made by socat, reached by two links in a folder of its own.
class PtyPair {
 public:
  PtyPair();
  ~PtyPair();
  const std::string& EditorEnd() const { return a_; }
  const std::string& RemoteEnd() const { return b_; }
  bool Ready() const { return ready_; }

 private:
  std::string dir_, a_, b_;
  std::optional<ChildProcess> socat_;
  bool ready_ = false;
};

// Whatever the far side of a line has received, once it has been quiet for a moment: `wait`
// for the first bytes, `quiet` after each later read.
std::string Drain(int fd, std::chrono::milliseconds wait = std::chrono::milliseconds(300),
                  std::chrono::milliseconds quiet = std::chrono::milliseconds(50));

// Waits, without running the event loop, until condition holds (true) or limit has passed
// (false): for bytes that must arrive at a port before a handler reads them, not through an
// event.
bool PollUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(10));

// Hex text of bytes as the simulator prints them ("02 31 4D").
std::string HexOf(const std::string& bytes);

}  // namespace linktest
