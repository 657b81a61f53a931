// A plug-in test's body run in a child process of its own, in new namespaces where asked: a
// plug-in once loaded stays for the life of the process, and a namespace once entered is not
// left again.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace plugintests {

struct ChildRun {
  std::string result;   // what the body returned
  std::string skipped;  // why the namespaces could not be made; empty when the body ran
};

// Runs `body` in a forked child, in new namespaces of the kinds `namespaces` names (CLONE_NEWNS,
// CLONE_NEWPID; 0 for none).  A new mount namespace is private, so that nothing mounted in it
// shows outside; in a new PID namespace the body runs as its first process, while /proc stays
// the one the test started with (as `unshare --pid --fork` leaves it).  A user who may not make
// them gets a user namespace as well, in which its own user and group ids map to themselves.
// A body that throws Unable is skipped for the reason it gives; one that throws anything else, or
// a child that dies, is a test failure.
struct Unable : std::runtime_error {
  using std::runtime_error::runtime_error;
};
ChildRun InChild(int namespaces, const std::function<std::string()>& body);

}  // namespace plugintests
