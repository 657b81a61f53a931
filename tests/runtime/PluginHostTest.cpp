// The plug-in host and the plug-ins' support code meeting for real: test plug-ins built from
// plugins/common, loaded with dlopen, their objects made, read, written, fired and freed.
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "DynamicSymbols.h"
#include "PluginChildProcess.h"
#include "TempFolder.h"
#include "runtime/Dictionary.h"
#include "runtime/MemoryBlock.h"
#include "runtime/ObjectArray.h"
#include "runtime/PluginClasses.h"
#include "runtime/PluginDigest.h"
#include "runtime/PluginHost.h"
#include "runtime/Runtime.h"

namespace {

using rt::PluginFunction;
using Obj = REALobjectOpaque*;
using Str = REALstringOpaque*;

Obj gFiredBy = nullptr;
std::vector<std::string> gGone;

int32_t OnFired(Obj self, int32_t value) {
  gFiredBy = self;
  return value * 2;
}
void OnGone(Obj, Str name) { gGone.push_back(rt::HostStringText(rt::FromHandle(name))); }
int32_t OnFiredThrows(Obj, int32_t) { throw rt::IOException("from the handler"); }

Obj H(const rt::Ref<rt::Object>& o) { return rt::Handle(o.get()); }

class PluginHost : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    rt::SetPluginFolder(TDE_TEST_PLUGIN_DIR);
    rt::RuntimeInitExternalClasses();
    rt::RuntimeSetRBVersion(rt::kHostVersion);
    rt::RuntimeLoadPlugin("testwidget.dylib");
    rt::RuntimeSetRBVersion(2011.0);  // an old host: interface 9, the old record layout
    rt::RuntimeLoadPlugin("oldwidget.dylib");
    rt::RuntimeSetRBVersion(rt::kHostVersion);
    rt::RegisterPluginSubclass("MyWidget", "TestWidget",
                               {{"Fired", rt::GuardedHandler<&OnFired>::Function()},
                                {"Gone", rt::GuardedHandler<&OnGone>::Function()}});
    rt::RegisterPluginSubclass("MyOldWidget", "OldWidget",
                               {{"Fired", rt::GuardedHandler<&OnFired>::Function()}});
    rt::RegisterPluginSubclass("AngryWidget", "TestWidget",
                               {{"Fired", rt::GuardedHandler<&OnFiredThrows>::Function()}});
    rt::ResolvePluginClasses();
  }
  void SetUp() override { live_ = rt::HostLiveCount(); }
  void TearDown() override {
    EXPECT_FALSE(rt::HasPendingPluginException());
    EXPECT_EQ(rt::HostLiveCount(), live_);
  }
  static PluginFunction Entry(const std::string& signature) {
    return rt::RuntimeLookupPluginEntrypoint(signature);
  }
  long live_ = 0;
};

TEST_F(PluginHost, LoadsOnlyFromThePluginFolder) {
  // Already loaded, by either spelling of its name: its entry is not run again.
  auto mainRuns = Entry("TestWidget.MainRuns as integer");
  EXPECT_EQ(rt::CallPluginEntry<int32_t>(mainRuns), 1);
  EXPECT_TRUE(rt::RuntimeLoadPlugin("testwidget.dylib"));
  EXPECT_TRUE(rt::RuntimeLoadPlugin("testwidget.so"));
  EXPECT_EQ(rt::CallPluginEntry<int32_t>(mainRuns), 1);
  EXPECT_FALSE(rt::RuntimeLoadPlugin("nosuch.dylib"));
  EXPECT_FALSE(rt::RuntimeLoadPlugin("../test-plugins/testwidget.so"));
  EXPECT_FALSE(rt::RuntimeLoadPlugin(TDE_TEST_PLUGIN_DIR "/testwidget.so"));
  EXPECT_FALSE(rt::RuntimeLoadPlugin(""));

  // A library in the current folder is not found by its bare name.
  auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(TDE_TEST_PLUGIN_DIR);
  rt::SetPluginFolder(std::filesystem::temp_directory_path());
  EXPECT_FALSE(rt::RuntimeLoadPlugin("oldwidget.so.dylib"));
  EXPECT_FALSE(rt::RuntimeLoadPlugin("oldwidget.dylib"));
  rt::SetPluginFolder("relative/plugins");
  EXPECT_FALSE(rt::RuntimeLoadPlugin("oldwidget.dylib"));
  std::filesystem::current_path(cwd);
  rt::SetPluginFolder(TDE_TEST_PLUGIN_DIR);
}

using testfiles::ReadBytes;

// A folder of plug-in files, removed at the end of the test; the host looks there meanwhile.
class ScratchPluginFolder {
 public:
  ScratchPluginFolder()
      : path_(std::filesystem::temp_directory_path() /
              ("tde-damaged-plugins-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
    rt::SetPluginFolder(path_);
  }
  ~ScratchPluginFolder() {
    rt::SetPluginFolder(TDE_TEST_PLUGIN_DIR);
    std::filesystem::remove_all(path_);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // NAME.so with these bytes, and beside it the digest that the build recorded for testwidget.
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / (name + ".so"), std::ios::binary) << bytes;
    WriteDigest(name, ReadBytes(TDE_TEST_PLUGIN_DIR "/testwidget.so.sha256"));
  }
  void WriteDigest(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / (name + ".so.sha256"), std::ios::binary) << text;
  }

 private:
  std::filesystem::path path_;
};

// Only a library whose bytes are the ones the build made is loaded; a damaged one, or another
// build's, is refused before the loader maps it, as a missing one is.
TEST_F(PluginHost, OnlyTheLibraryTheBuildMadeIsLoaded) {
  const std::string whole = ReadBytes(TDE_TEST_PLUGIN_DIR "/testwidget.so");
  constexpr size_t kPage = 4096;
  ASSERT_GT(whole.size(), 4 * kPage);
  const size_t dynamic = DynamicSectionOffset(whole);
  ASSERT_GT(dynamic, 0u);
  auto changed = [&](size_t from, size_t count, auto change) {
    std::string bytes = whole;
    for (size_t k = from; k < from + count; ++k) bytes[k] = change(bytes[k]);
    return bytes;
  };
  auto zero = [](char) { return char(0); };

  ScratchPluginFolder folder;
  const struct {
    const char* name;
    std::string bytes;
  } rows[] = {
      {"empty", ""},
      {"header", whole.substr(0, 64)},
      {"page", whole.substr(0, kPage)},  // its code lies further on
      {"othermachine", changed(18, 1, [](char c) { return char(c ^ 0x7F); })},  // e_machine
      {"thirtytwo", changed(4, 1, [](char) { return char(ELFCLASS32); })},
      // Damage inside that keeps the size and the headers: the loader would map it.
      {"zeroedpages", changed(kPage, whole.size() - kPage, zero)},
      {"zeroedpage", changed(dynamic / kPage * kPage, kPage, zero)},
      {"dynamicbyte", changed(dynamic + 8, 1, [](char c) { return char(c ^ 0x01); })},
      // A sound plug-in, built from the same source as another.
      {"otherbuild", ReadBytes(TDE_TEST_PLUGIN_DIR "/oldwidget.so")},
  };
  for (const auto& row : rows) folder.Write(row.name, row.bytes);
  std::filesystem::create_directory(folder / "folder.so");
  ASSERT_EQ(::mkfifo((folder / "pipe.so").c_str(), 0600), 0);  // would block a plain open
  // The build's own bytes, without their digest or beside a digest file that records none.
  std::ofstream(folder / "nodigest.so", std::ios::binary) << whole;
  std::ofstream(folder / "baddigest.so", std::ios::binary) << whole;
  folder.WriteDigest("baddigest", "testwidget.so\n");
  std::ofstream(folder / "digestpipe.so", std::ios::binary) << whole;
  ASSERT_EQ(::mkfifo((folder / "digestpipe.so.sha256").c_str(), 0600), 0);

  std::vector<std::string> names = {"folder", "pipe", "nodigest", "baddigest", "digestpipe"};
  for (const auto& row : rows) names.push_back(row.name);
  for (const std::string& name : names) {
    // Each refusal is one line on standard error that names the file.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(rt::RuntimeLoadPlugin(name + ".dylib")) << name;
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string prefix = "Plug-in " + (folder / (name + ".so")).string() + " not loaded: ";
    EXPECT_TRUE(said.starts_with(prefix)) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_FALSE(IsMapped(folder / (name + ".so"))) << name;
  }
}

// A plug-in file replaced, or written into, after it was checked and before the loader maps
// it is refused: the loader never maps bytes that were not checked.
TEST_F(PluginHost, APluginChangedBetweenCheckAndLoadIsRefused) {
  const std::string other = ReadBytes(TDE_TEST_PLUGIN_DIR "/oldwidget.so");
  ScratchPluginFolder folder;
  const struct {
    const char* what;
    std::function<void(const std::string& path)> change;
  } rows[] = {
      {"another plug-in renamed into its place",
       [&](const std::string& path) {
         std::ofstream(path + ".new", std::ios::binary) << other;
         std::filesystem::rename(path + ".new", path);
       }},
      {"written into",
       [](const std::string& path) {
         std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(0x200);
         f << 'X';
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // The other plug-in with its own digest: were its path loaded, it would pass.
    std::ofstream(folder / "swapped.so", std::ios::binary) << other;
    folder.WriteDigest("swapped", ReadBytes(TDE_TEST_PLUGIN_DIR "/oldwidget.so.sha256"));
    rt::detail::SetBetweenCheckAndLoad(row.change);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(rt::RuntimeLoadPlugin("swapped.dylib"));
    rt::detail::SetBetweenCheckAndLoad(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Plug-in " + (folder / "swapped.so").string() +
                  " not loaded: it changed after it was checked\n");
    EXPECT_FALSE(IsMapped(folder / "swapped.so"));
  }
}

// The descriptor of a checked plug-in as the process sees it; -1 when none reads that file.
int DescriptorOf(const std::string& path) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path(), error) == path)
      return std::stoi(entry.path().filename().string());
  }
  return -1;
}

// What runs is the file that was checked, whatever happens to its name between the check and
// the load and whatever process the process's own id names in /proc; where the loader cannot
// be handed that very file, nothing runs.  Each in a process of its own, since a plug-in once
// loaded stays.
TEST_F(PluginHost, WhatRunsIsTheFileThatWasChecked) {
  ScratchPluginFolder folder;
  const std::filesystem::path& place = folder.path();
  const std::filesystem::path moved = place.string() + ".checked";
  const std::filesystem::path fakeFds = place.string() + ".fds";
  // Another sound plug-in, with its own digest: it passes every check.
  auto writeOther = [](const std::filesystem::path& at) {
    std::ofstream(at, std::ios::binary) << ReadBytes(TDE_TEST_PLUGIN_DIR "/oldwidget.so");
    std::ofstream(at.string() + ".sha256", std::ios::binary)
        << ReadBytes(TDE_TEST_PLUGIN_DIR "/oldwidget.so.sha256");
  };
  const struct {
    const char* what;
    int namespaces;
    std::function<void(const std::string& path)> change;  // between the check and the load
    std::filesystem::path checkedAt, otherAt;             // where the two files are then
    const char* outcome;
    const char* refusal;  // part of what is said on standard error; "" for nothing
  } rows[] = {
      {"the folder swapped for one holding another plug-in of that name", 0,
       [&](const std::string&) {
         std::filesystem::rename(place, moved);
         std::filesystem::create_directory(place);
         writeOther(place / "checked.so");
       },
       moved / "checked.so", place / "checked.so", "loaded, the checked file runs", ""},
      // As `unshare --pid --fork` starts a program: the process is its namespace's process 1,
      // and /proc/1 is another process's.
      {"in a new PID namespace that sees the outer /proc", CLONE_NEWPID, nullptr,
       place / "checked.so", place / "other.so", "loaded, the checked file runs", ""},
      {"/proc showing another file for the checked descriptor", CLONE_NEWNS,
       [&](const std::string& path) {
         const int fd = DescriptorOf(path);
         if (fd < 0) throw std::runtime_error("no descriptor reads " + path);
         std::filesystem::create_directory(fakeFds);
         std::filesystem::create_symlink(place / "other.so", fakeFds / std::to_string(fd));
         const std::string fds = "/proc/" + std::to_string(::getpid()) + "/fd";
         if (::mount(fakeFds.c_str(), fds.c_str(), nullptr, MS_BIND, nullptr) != 0)
           throw plugintests::Unable("cannot show another file at " + fds + ": " +
                                     std::strerror(errno));
       },
       place / "checked.so", place / "other.so", "refused, nothing runs",
       " not loaded: its descriptor cannot be handed to the loader: "},
  };
  std::string skipped;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::filesystem::remove_all(moved);
    std::filesystem::remove_all(fakeFds);
    folder.Write("checked", ReadBytes(TDE_TEST_PLUGIN_DIR "/testwidget.so"));
    writeOther(folder / "other.so");
    const plugintests::ChildRun run = plugintests::InChild(row.namespaces, [&] {
      rt::detail::SetBetweenCheckAndLoad(row.change);
      testing::internal::CaptureStderr();
      const bool loaded = rt::RuntimeLoadPlugin("checked.dylib");
      const std::string said = testing::internal::GetCapturedStderr();
      const bool checked = IsMapped(row.checkedAt), other = IsMapped(row.otherAt);
      return std::string(loaded ? "loaded" : "refused") + ", " +
             (checked && other ? "both run"
              : checked        ? "the checked file runs"
              : other          ? "the other file runs"
                               : "nothing runs") +
             "\n" + said;
    });
    if (!run.skipped.empty()) {
      skipped += std::string(row.what) + ": " + run.skipped + "\n";
      continue;
    }
    const size_t end = run.result.find('\n');
    EXPECT_EQ(run.result.substr(0, end), row.outcome);
    const std::string said = run.result.substr(end + 1);
    if (*row.refusal == '\0')
      EXPECT_EQ(said, "");
    else
      EXPECT_NE(said.find(row.refusal), std::string::npos) << said;
  }
  std::filesystem::remove_all(moved);
  std::filesystem::remove_all(fakeFds);
  if (!skipped.empty()) GTEST_SKIP() << skipped;
}

// A library with the build's digest that is no plug-in, having no entry point, is refused
// and closed again: it is not left mapped in the process.
TEST_F(PluginHost, ALibraryWithoutAnEntryPointIsClosedAgain) {
  std::string bytes = ReadBytes(TDE_TEST_PLUGIN_DIR "/testwidget.so");
  const std::string entry = "REALPluginMain";
  size_t renamed = 0;
  for (size_t at = bytes.find(entry); at != std::string::npos; at = bytes.find(entry, at)) {
    bytes[at + entry.size() - 1] = 'X';  // the same length, so nothing else moves
    ++renamed;
  }
  ASSERT_GT(renamed, 0u);
  ScratchPluginFolder folder;
  std::ofstream(folder / "noentry.so", std::ios::binary) << bytes;
  folder.WriteDigest("noentry", rt::Sha256Hex(std::as_bytes(std::span(bytes))) + "  noentry.so\n");

  testing::internal::CaptureStderr();
  EXPECT_FALSE(rt::RuntimeLoadPlugin("noentry.dylib"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Plug-in " + (folder / "noentry.so").string() +
                " not loaded: is not a loadable image: it has no REALPluginMain\n");
  EXPECT_FALSE(IsMapped(folder / "noentry.so"));
}

// A file far larger than any plug-in is refused without being read, and without an exception.
TEST_F(PluginHost, ASparseTebibyteFileIsRefusedWithoutAnException) {
  ScratchPluginFolder folder;
  folder.Write("huge", "");
  const int fd = ::open((folder / "huge.so").c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  const int cut = ::ftruncate(fd, off_t(1) << 40);
  ::close(fd);
  if (cut != 0) GTEST_SKIP() << "the file system takes no sparse 1 TiB file";
  bool loaded = true;
  EXPECT_NO_THROW(loaded = rt::RuntimeLoadPlugin("huge.dylib"));
  EXPECT_FALSE(loaded);
}

TEST_F(PluginHost, EntrypointsBySignature) {
  const std::vector<std::string> signatures = {"TestWidget.__init",
                                               "TestWidget.__exit",
                                               "TestWidget.Fire(value as integer)",
                                               "TestWidget.Make(count as integer) as TestWidget",
                                               "TestWidget.children as TestWidget()",
                                               "TestWidget.Fire(Value as Integer)",
                                               "TestWidget.Nope",
                                               "Missing.__init",
                                               "OldWidget.__init"};
  auto& table = rt::RuntimeAllocatePluginEntrypointsTable(signatures.size());
  ASSERT_EQ(table.size(), signatures.size());
  for (size_t k = 0; k < signatures.size(); ++k) table[k] = Entry(signatures[k]);
  const bool found[] = {true, true, true, true, true, false, false, false, true};
  for (size_t k = 0; k < signatures.size(); ++k)
    EXPECT_EQ(table[k] != nullptr, found[k]) << signatures[k];
  EXPECT_THROW(rt::CallPluginEntry<void>(table[6], H(nullptr)), rt::NilObjectException);
}

TEST_F(PluginHost, FieldsAtResolvedOffsets) {
  rt::PluginPropertyAccessor countGet{"TestWidget", "Count", 1}, countSet{"TestWidget", "Count", 0};
  rt::PluginPropertyAccessor labelGet{"MyWidget", "Label", 1}, labelSet{"TestWidget", "Label", 0};
  auto a = rt::NewInstanceOf("TestWidget"), b = rt::NewInstanceOf("MyWidget");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->ClassName(), "TestWidget");
  EXPECT_EQ(b->ClassName(), "MyWidget");
  EXPECT_EQ(rt::intGetter(a.get(), countGet.Offset()), 7);  // set by the class constructor
  rt::intSetter(b.get(), countSet.Offset(), -3);
  EXPECT_EQ(rt::intGetter(b.get(), countGet.Offset()), -3);
  EXPECT_EQ(rt::intGetter(a.get(), countGet.Offset()), 7);
  EXPECT_TRUE(countGet.resolved && countSet.resolved);

  EXPECT_EQ(rt::stringGetter(a.get(), labelGet.Offset()), "");  // Nil reads as ""
  rt::stringSetter(a.get(), labelSet.Offset(), "Tarrowick");
  rt::stringSetter(a.get(), labelSet.Offset(), "Tarrowick 2");
  EXPECT_EQ(rt::stringGetter(a.get(), labelGet.Offset()), "Tarrowick 2");

  const int32_t props = rt::GetPluginPropertyParam("TestWidget", "props", 1);
  EXPECT_FALSE(rt::objGetter(a.get(), props));
  rt::objSetter(a.get(), props, rt::New<rt::Dictionary>());
  EXPECT_EQ(rt::objGetter(a.get(), props)->ClassName(), "Dictionary");

  // The callbacks that set a property by name write the same fields, and refuse a wrong type.
  auto setInteger = reinterpret_cast<int32_t (*)(Obj, const char*, int32_t)>(
      rt::PluginResolve("REALSetPropValueInteger"));
  auto setString = reinterpret_cast<int32_t (*)(Obj, const char*, Str)>(
      rt::PluginResolve("REALSetPropValueString"));
  ASSERT_TRUE(setInteger && setString);
  EXPECT_EQ(setInteger(reinterpret_cast<Obj>(a.get()), "Count", 42), 1);
  EXPECT_EQ(rt::intGetter(a.get(), countGet.Offset()), 42);
  EXPECT_EQ(setInteger(reinterpret_cast<Obj>(a.get()), "Label", 1), 0);
  EXPECT_EQ(setString(reinterpret_cast<Obj>(a.get()), "Label", nullptr), 1);
  EXPECT_EQ(rt::stringGetter(a.get(), labelGet.Offset()), "");
  EXPECT_EQ(setString(reinterpret_cast<Obj>(a.get()), "Count", nullptr), 0);

  EXPECT_EQ(rt::GetPluginPropertyParam("TestWidget", "Nope", 1), -1);
  EXPECT_EQ(rt::GetPluginPropertyParam("Dictionary", "Count", 1), -1);
  EXPECT_THROW(rt::intGetter(nullptr, countGet.Offset()), rt::NilObjectException);
  EXPECT_THROW(rt::intGetter(a.get(), -1), rt::RuntimeException);
  EXPECT_THROW(rt::intGetter(rt::New<rt::Dictionary>().get(), countGet.Offset()),
               rt::RuntimeException);
}

TEST_F(PluginHost, MethodsAndOwnership) {
  auto make = Entry("TestWidget.Make(count as integer) as TestWidget");
  auto add = Entry("TestWidget.AddChild(child as TestWidget)");
  auto children = Entry("TestWidget.children as TestWidget()");
  auto describe = Entry("TestWidget.Describe");
  auto parent = rt::PluginCall([&] {
    return rt::Ref<rt::Object>::Adopt(rt::FromHandle(rt::CallPluginEntry<Obj>(make, int32_t{5})));
  });
  ASSERT_TRUE(parent);
  EXPECT_EQ(parent->RefCount(), 1);
  EXPECT_EQ(rt::intGetter(parent.get(), rt::GetPluginPropertyParam("TestWidget", "Count", 1)), 5);
  {
    auto child = rt::NewInstanceOf("MyWidget");
    rt::CallPluginEntry<void>(add, H(parent), H(child));
    EXPECT_EQ(child->RefCount(), 2);
  }
  auto list = rt::Cast<rt::ObjectArray>(
      rt::Ref<rt::Object>::Adopt(rt::FromHandle(rt::CallPluginEntry<Obj>(children, H(parent)))));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->UBound(), 0);
  EXPECT_EQ(list->Item(0)->ClassName(), "MyWidget");

  rt::CallPluginEntry<void>(describe, H(parent));
  auto props = rt::Cast<rt::Dictionary>(
      rt::objGetter(parent.get(), rt::GetPluginPropertyParam("TestWidget", "Props", 1)));
  ASSERT_TRUE(props);
  EXPECT_EQ(props->Value("idVendor").IntegerValue(), 0x0403);
  EXPECT_EQ(props->Value("usb serial number").StringValue(), "FT12AB");
  EXPECT_TRUE(props->Value("Removable").BooleanValue());

  gGone.clear();
  list = nullptr;
  parent = nullptr;  // the last reference: the child goes with its parent
  EXPECT_EQ(gGone, std::vector<std::string>{"TestWidget"});
}

TEST_F(PluginHost, EventsReachTheSubclassHandlers) {
  auto fire = Entry("TestWidget.Fire(value as integer)");
  const int32_t count = rt::GetPluginPropertyParam("TestWidget", "Count", 1);
  auto mine = rt::NewInstanceOf("MyWidget");
  rt::CallPluginEntry<void>(fire, H(mine), int32_t{21});
  EXPECT_EQ(gFiredBy, H(mine));
  EXPECT_EQ(rt::intGetter(mine.get(), count), 42);

  auto plain = rt::NewInstanceOf("TestWidget");  // no handler: the plug-in is told so
  rt::CallPluginEntry<void>(fire, H(plain), int32_t{21});
  EXPECT_EQ(rt::intGetter(plain.get(), count), -1);

  gGone.clear();
  mine = nullptr;
  plain = nullptr;
  EXPECT_EQ(gGone, std::vector<std::string>{"TestWidget"});  // only the subclass handles Gone
}

TEST_F(PluginHost, InterfaceNineRecordsStillFindTheirEvents) {
  const rt::ClassInfo* old = rt::ClassRegistry::Get().Find("OldWidget");
  ASSERT_TRUE(old);
  EXPECT_EQ(old->version, 9);
  EXPECT_EQ(old->dataSize % 16, 0u);
  auto fire = Entry("OldWidget.Fire(value as integer)");
  auto w = rt::NewInstanceOf("MyOldWidget");
  rt::CallPluginEntry<void>(fire, H(w), int32_t{4});
  EXPECT_EQ(rt::intGetter(w.get(), rt::GetPluginPropertyParam("MyOldWidget", "Count", 1)), 8);
}

TEST_F(PluginHost, RaisedExceptionsReachTheCallerOnReturn) {
  auto fail = Entry("TestWidget.Fail(kind as integer)");
  auto w = rt::NewInstanceOf("TestWidget");
  struct {
    int32_t kind;
    std::string cls, message;
  } cases[] = {
      {0, "OutOfBoundsException", "bad index"},
      {1, "OutOfBoundsException", "Parameter index  is too big. Range is 0 to 2, but value is 5."},
      {2, "OutOfMemoryException", "Failed to allocate memory."},
      {3, "RuntimeException", "kept"},
      {4, "OutOfBoundsException", "past the end"},
  };
  for (const auto& c : cases) {
    try {
      rt::CallPluginEntry<void>(fail, H(w), c.kind);
      ADD_FAILURE() << "nothing raised for " << c.kind;
    } catch (const rt::RuntimeException& e) {
      EXPECT_EQ(e.ClassName(), c.cls);
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_EQ(e.ErrorNumber(), 0);
    }
  }
  EXPECT_THROW(rt::CallPluginEntry<void>(fail, H(w), 1), rt::OutOfBoundsException);

  // A handler's own exception waits until the plug-in is back in the program.
  auto angry = rt::NewInstanceOf("AngryWidget");
  EXPECT_THROW(rt::CallPluginEntry<void>(Entry("TestWidget.Fire(value as integer)"), H(angry), 1),
               rt::IOException);
  EXPECT_EQ(rt::intGetter(angry.get(), rt::GetPluginPropertyParam("TestWidget", "Count", 1)), 0);
}

// The runtime classes' methods and the array procedures, found through a live object and
// handed Nil (or another class) in its place, do nothing and raise nothing (TearDown checks).
TEST_F(PluginHost, RoutinesHandedNilInPlaceOfTheirObjectDoNothing) {
  auto load = reinterpret_cast<PluginFunction (*)(Obj, const char*)>(
      rt::PluginResolve("REALLoadObjectMethod"));
  auto setProc =
      reinterpret_cast<PluginFunction (*)(Obj)>(rt::PluginResolve("PluginObjectArraySetProc"));
  auto insertProc =
      reinterpret_cast<PluginFunction (*)(Obj)>(rt::PluginResolve("PluginObjectArrayInsertProc"));
  ASSERT_TRUE(load && setProc && insertProc);
  auto dict = rt::New<rt::Dictionary>();
  auto date = rt::NewInstanceOf("Date");
  auto array = rt::New<rt::ObjectArray>(0);
  auto setValue = reinterpret_cast<void (*)(Obj, Obj, Obj)>(
      load(H(dict), "Value(key As Variant, Assigns _value As Variant)"));
  auto getValue =
      reinterpret_cast<Obj (*)(Obj, Obj)>(load(H(dict), "Value(key As Variant) As Variant"));
  auto setDate =
      reinterpret_cast<void (*)(Obj, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)>(
          load(H(date),
               "Year as Integer, Month as Integer = 1, Day as Integer = 1, hour as Integer = 0, "
               "minute as Integer = 0, second as Integer = 0"));
  auto set = reinterpret_cast<void (*)(Obj, Obj, int32_t)>(setProc(H(array)));
  auto insert = reinterpret_cast<void (*)(Obj, int32_t, Obj)>(insertProc(H(array)));
  ASSERT_TRUE(setValue && getValue && setDate && set && insert);

  auto block = rt::New<rt::MemoryBlock>(4);
  for (Obj wrong : {Obj(nullptr), H(block)}) {
    setValue(wrong, H(dict), H(dict));
    EXPECT_EQ(getValue(wrong, H(dict)), nullptr);
    setDate(wrong, 2001, 1, 1, 0, 0, 0);
    set(wrong, H(dict), 0);
    insert(wrong, 0, H(dict));
  }
  EXPECT_EQ(dict->Count(), 0);
  EXPECT_EQ(array->UBound(), 0);
  EXPECT_FALSE(array->Item(0));
}

TEST_F(PluginHost, RunLoopExceptionsGoToTheUnhandledReport) {
  std::vector<std::string> reports;
  rt::RuntimeInit(nullptr);
  rt::SetEventLoop({nullptr, nullptr, [&](const std::string& text) { reports.push_back(text); }});
  auto w = rt::NewInstanceOf("TestWidget");
  struct Work {
    PluginFunction fail;
    Obj widget;
  } work{Entry("TestWidget.Fail(kind as integer)"), H(w)};
  rt::RunMainRunLoopWork(
      [](void* p) {
        auto* wk = static_cast<Work*>(p);
        reinterpret_cast<void (*)(Obj, int32_t)>(wk->fail)(wk->widget, 0);
      },
      &work);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("OutOfBoundsException"), std::string::npos);
  EXPECT_NE(reports[0].find("bad index"), std::string::npos);
  rt::SetEventLoop({});
  EXPECT_EQ(rt::RuntimeExit(), 1);
}

}  // namespace
