#include "runtime/Runtime.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <optional>

#include "InstallLayout.h"
#include "runtime/Exceptions.h"

namespace rt {
namespace {

struct RuntimeState {
  EventLoop loop;
  bool running = false;
  int exitStatus = 0;
  bool reported = false;
  std::exception_ptr pending;
  Ref<Object> app;
  double version = 0;
  std::filesystem::path exeFolder;
  std::optional<std::filesystem::path> resources;
  std::optional<std::filesystem::path> plugins;
};

RuntimeState& State() {
  static RuntimeState s;
  return s;
}

// What is reported of an exception that is not a std::exception: made with no memory.
struct UnknownException : std::exception {
  const char* what() const noexcept override { return "unknown exception"; }
};

std::filesystem::path FindExecutableFolder(const char* argv0) {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.parent_path();
  if (argv0) return std::filesystem::absolute(argv0, ec).parent_path();
  return std::filesystem::current_path(ec);
}

}  // namespace

void SetEventLoop(EventLoop loop) { State().loop = std::move(loop); }

void RuntimeInit(const char* argv0) {
  auto& s = State();
  s.exitStatus = 0;
  s.reported = false;
  s.pending = nullptr;
  s.exeFolder = FindExecutableFolder(argv0);
}

int RuntimeExit() {
  auto& s = State();
  s.app = nullptr;
  return s.exitStatus;
}

void RuntimeRun() {
  auto& s = State();
  // An exception that no handler caught during start-up has been reported: the loop that it
  // would have ended does not start.
  if (s.reported) return;
  if (s.loop.run) {
    s.running = true;
    struct Ended {
      bool& running;
      ~Ended() { running = false; }
    } ended{s.running};
    s.loop.run();
  }
  if (s.pending) std::rethrow_exception(std::exchange(s.pending, nullptr));
}

void RuntimeQuit(int status) {
  auto& s = State();
  s.exitStatus = status;
  // Only a running loop is told to end: the toolkit would remember the request and end the
  // next loop it starts, such as a modal window's.
  if (s.running && s.loop.stop) s.loop.stop();
}

void RunFrameworkInitialization(const std::function<int()>& callback) {
  if (callback) callback();
}

void RuntimeRegisterAppObject(Ref<Object> app) { State().app = std::move(app); }
Ref<Object> getAppObject() { return State().app; }

std::string ExceptionClassName(const std::exception& e) {
  if (auto* r = dynamic_cast<const RuntimeException*>(&e)) return r->ClassName();
  if (dynamic_cast<const std::bad_alloc*>(&e)) return "OutOfMemoryException";
  return "RuntimeException";
}

void WriteStandardError(std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(size_t(n));
  }
}

void RuntimeUnhandledException(const std::exception& e) noexcept {
  auto& s = State();
  s.exitStatus = 1;
  if (s.reported) return;
  s.reported = true;
  std::string text;
  try {
    text = "An exception of class " + ExceptionClassName(e) + " was not handled.";
    if (auto* r = dynamic_cast<const RuntimeException*>(&e); r && !r->Message().empty())
      text += "\n" + r->Message();
    else if (!dynamic_cast<const RuntimeException*>(&e) && *e.what())
      text += "\n" + std::string(e.what());
  } catch (const std::bad_alloc&) {
    // No memory for the words: what the exception holds already, and no box, which would need
    // more.
    WriteStandardError("An exception was not handled, and no memory was left to report it.\n");
    WriteStandardError(e.what());
    WriteStandardError("\n");
    return;
  }
  WriteStandardError(text);
  WriteStandardError("\n");
  if (!s.loop.report) return;
  try {
    s.loop.report(text);
  } catch (...) {
    // Standard error has the report; the box could not be had (memory ran out while it waited).
  }
}

void RuntimeUnhandledException(std::exception_ptr e) noexcept {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    RuntimeUnhandledException(ex);
  } catch (...) {
    RuntimeUnhandledException(UnknownException());
  }
}

void EndWithUncaughtException(std::exception_ptr e) noexcept {
  auto& s = State();
  if (!s.running) {
    RuntimeUnhandledException(std::move(e));
    return;
  }
  if (!s.pending) s.pending = std::move(e);
  if (s.loop.stop) s.loop.stop();
}

void RuntimeSetRBVersion(double version) { State().version = version; }
double RuntimeGetRBVersion() { return State().version; }

std::filesystem::path ExecutableFolder() {
  auto& s = State();
  if (s.exeFolder.empty()) s.exeFolder = FindExecutableFolder(nullptr);
  return s.exeFolder;
}

std::filesystem::path ResourceFolder() {
  auto& s = State();
  if (s.resources) return *s.resources;
  return (ExecutableFolder() / layout::kResourceFolderFromBin).lexically_normal();
}

std::filesystem::path PluginFolder() {
  auto& s = State();
  if (s.plugins) return *s.plugins;
  return (ExecutableFolder() / layout::kPluginFolderFromBin).lexically_normal();
}

void SetResourceFolder(std::filesystem::path folder) { State().resources = std::move(folder); }
void SetPluginFolder(std::filesystem::path folder) { State().plugins = std::move(folder); }

}  // namespace rt
