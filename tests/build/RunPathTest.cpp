// Every program and library that the build or the installation makes finds our libraries by an
// absolute or $ORIGIN-based run path: an empty or relative element would make the loader look
// in whatever folder the user started the program from.  The run paths are read from each file's
// dynamic section by the small ELF reader below.
#include <elf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// True for an element the loader resolves the same wherever the program is started from.
bool IsFixedRunPathElement(std::string_view e) {
  if (e.starts_with('/')) return true;
  for (std::string_view origin : {"$ORIGIN", "${ORIGIN}"}) {
    if (e.starts_with(origin)) {
      std::string_view rest = e.substr(origin.size());
      return rest.empty() || rest.starts_with('/');
    }
  }
  return false;
}

// The folder that a run path element names for a file in the folder `origin`.
fs::path Resolve(const std::string& element, const fs::path& origin) {
  std::string path = element;
  for (std::string_view name : {"${ORIGIN}", "$ORIGIN"})
    if (path.starts_with(name)) path = origin.string() + path.substr(name.size());
  fs::path folder = fs::path(path).lexically_normal();
  // "a/b/.." normalises to "a/", which names the same folder as "a".
  return folder.has_filename() ? folder : folder.parent_path();
}

std::vector<std::string> SplitRunPath(std::string_view path) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t colon = path.find(':', start);
    out.emplace_back(path.substr(start, colon - start));
    if (colon == std::string_view::npos) return out;
    start = colon + 1;
  }
}

class File {
 public:
  explicit File(const fs::path& p) : fd_(::open(p.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~File() {
    if (fd_ >= 0) ::close(fd_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  template <typename T>
  bool Read(uint64_t offset, T& out) const {
    return fd_ >= 0 && ::pread(fd_, &out, sizeof out, static_cast<off_t>(offset)) ==
                           static_cast<ssize_t>(sizeof out);
  }

 private:
  int fd_;
};

struct RunPaths {
  std::vector<std::string> rpath;    // DT_RPATH elements
  std::vector<std::string> runpath;  // DT_RUNPATH elements
};

// The run paths of a 64-bit ELF executable or shared object; nullopt for any other file.
std::optional<RunPaths> ReadRunPaths(const fs::path& p) {
  File f(p);
  Elf64_Ehdr eh;
  if (!f.Read(0, eh) || std::string_view(reinterpret_cast<char*>(eh.e_ident), 4) != ELFMAG ||
      eh.e_ident[EI_CLASS] != ELFCLASS64 || (eh.e_type != ET_EXEC && eh.e_type != ET_DYN))
    return std::nullopt;
  std::vector<Elf64_Phdr> loads;
  std::optional<Elf64_Phdr> dynamic;
  for (unsigned i = 0; i < eh.e_phnum; ++i) {
    Elf64_Phdr ph;
    if (!f.Read(eh.e_phoff + uint64_t{i} * eh.e_phentsize, ph)) return std::nullopt;
    if (ph.p_type == PT_LOAD) loads.push_back(ph);
    if (ph.p_type == PT_DYNAMIC) dynamic = ph;
  }
  RunPaths out;
  if (!dynamic) return out;
  uint64_t strtab = 0;
  std::vector<std::pair<int64_t, uint64_t>> wanted;
  for (uint64_t at = dynamic->p_offset; at < dynamic->p_offset + dynamic->p_filesz;
       at += sizeof(Elf64_Dyn)) {
    Elf64_Dyn d;
    if (!f.Read(at, d) || d.d_tag == DT_NULL) break;
    if (d.d_tag == DT_STRTAB) strtab = d.d_un.d_ptr;
    if (d.d_tag == DT_RPATH || d.d_tag == DT_RUNPATH) wanted.emplace_back(d.d_tag, d.d_un.d_val);
  }
  // DT_STRTAB is an address; the segment that loads it says where it lies in the file.
  std::optional<uint64_t> strtabOffset;
  for (const auto& ph : loads)
    if (strtab >= ph.p_vaddr && strtab < ph.p_vaddr + ph.p_filesz)
      strtabOffset = strtab - ph.p_vaddr + ph.p_offset;
  if (!wanted.empty() && !strtabOffset) {
    ADD_FAILURE() << p << ": run path without a loaded string table";
    return std::nullopt;
  }
  for (auto [tag, index] : wanted) {
    std::string text;
    for (char c; f.Read(*strtabOffset + index + text.size(), c) && c != '\0';) text += c;
    (tag == DT_RPATH ? out.rpath : out.runpath) = SplitRunPath(text);
  }
  return out;
}

// Checks every ELF executable and shared object under root; returns the names of those seen.
std::set<std::string> CheckEveryElfUnder(const fs::path& root) {
  std::set<std::string> seen;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.is_symlink()) continue;
    auto paths = ReadRunPaths(entry.path());
    if (!paths) continue;
    seen.insert(entry.path().filename().string());
    EXPECT_TRUE(paths->runpath.empty()) << entry.path() << " has a DT_RUNPATH";
    for (const auto* list : {&paths->rpath, &paths->runpath})
      for (const auto& e : *list)
        EXPECT_TRUE(IsFixedRunPathElement(e))
            << entry.path() << " has the run path element \"" << e << "\"";
  }
  return seen;
}

}  // namespace

TEST(RunPath, AnElementIsFixedWhenAbsoluteOrFromTheFilesOwnFolder) {
  const struct {
    const char* element;
    bool fixed;
  } cases[] = {
      {"/usr/lib", true},
      {"$ORIGIN", true},
      {"$ORIGIN/../lib", true},
      {"${ORIGIN}/../lib", true},
      {"", false},
      {".", false},
      {"lib", false},
      {"../lib", false},
      {"$ORIGINAL/lib", false},
      {"$LIB", false},
      {"${ORIGIN}x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsFixedRunPathElement(c.element), c.fixed) << c.element;
  // "a:" ends in the empty element, the current folder.
  EXPECT_EQ(SplitRunPath("$ORIGIN/../lib:"), (std::vector<std::string>{"$ORIGIN/../lib", ""}));
  EXPECT_EQ(SplitRunPath("/a"), (std::vector<std::string>{"/a"}));
}

// The run path is a DT_RPATH, which the loader searches before LD_LIBRARY_PATH: a DT_RUNPATH
// comes after it, so an empty element there (":/x") would find our library in the current
// folder.
TEST(RunPath, TheProgramFindsItsLibraryInItsOwnLibraryFolder) {
  auto paths = ReadRunPaths(TDE_SIGNEDITOR);
  ASSERT_TRUE(paths);
  EXPECT_TRUE(paths->runpath.empty());
  ASSERT_EQ(paths->rpath.size(), 1u);
  const fs::path stage = fs::path(TDE_SIGNEDITOR).parent_path().parent_path();
  EXPECT_EQ(Resolve(paths->rpath[0], fs::path(TDE_SIGNEDITOR).parent_path()),
            (stage / TDE_LIB_SUBDIR).lexically_normal());
  EXPECT_FALSE(ReadRunPaths(TDE_BUILD_DIR "/CMakeCache.txt")) << "a text file is no ELF file";
}

TEST(RunPath, EveryElfFileOfTheBuildIsFixed) {
  auto seen = CheckEveryElfUnder(TDE_BUILD_DIR);
  for (const char* name : {"signeditor", "remote-sim", "libtde_platform.so", "usbtree.so",
                           "usbnotify.so", "tde_artwork", "testwidget.so", "build_run_path_test"})
    EXPECT_TRUE(seen.count(name)) << name << " was not among the files checked";
}

TEST(RunPath, EveryElfFileOfTheInstallationIsFixed) {
  testfiles::TempFolder prefix;
  const std::string install = std::string("\"") + TDE_CMAKE + "\" --install \"" + TDE_BUILD_DIR +
                              "\" --prefix \"" + prefix.path().string() + "\" >/dev/null";
  ASSERT_EQ(std::system(install.c_str()), 0) << install;
  auto seen = CheckEveryElfUnder(prefix.path());
  EXPECT_EQ(seen, (std::set<std::string>{"signeditor", "remote-sim", "libtde_platform.so",
                                         "usbtree.so", "usbnotify.so"}));
  // The program and its plug-ins find our library in the program's own library folder, and
  // nothing of ours lies in the system's public library folder.
  const fs::path ownLibs = (prefix.path() / TDE_LIB_SUBDIR).lexically_normal();
  EXPECT_TRUE(fs::is_regular_file(ownLibs / "libtde_platform.so"));
  EXPECT_FALSE(fs::exists(ownLibs.parent_path() / "libtde_platform.so"));
  for (const fs::path& file :
       {prefix.path() / "bin/signeditor", prefix.path() / TDE_PLUGIN_SUBDIR / "usbtree.so",
        prefix.path() / TDE_PLUGIN_SUBDIR / "usbnotify.so"}) {
    auto paths = ReadRunPaths(file);
    ASSERT_TRUE(paths) << file;
    EXPECT_TRUE(paths->runpath.empty()) << file;
    ASSERT_EQ(paths->rpath.size(), 1u) << file;
    EXPECT_EQ(Resolve(paths->rpath[0], file.parent_path()), ownLibs) << file;
  }

  std::vector<std::string> files = {"share/applications/tarrowick-display-editor.desktop",
                                    "share/metainfo/example.tarrowick.DisplayEditor.metainfo.xml",
                                    "lib/udev/rules.d/70-tarrowick-display-editor.rules",
                                    "share/tarrowick-display-editor/resources/ZQ_Logo_sm.png"};
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    files.push_back("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                    "/apps/tarrowick-display-editor.png");
  for (const auto& file : files)
    EXPECT_TRUE(fs::is_regular_file(prefix.path() / file)) << file << " is not installed";
}
