// File references over Linux paths.  A node id is given to each path the first time it is
// referenced and stays with that path for the life of the process; a reference holds the node
// id and the item's device and inode, so it stops working when the item goes away or is
// replaced, as a reference to a deleted file does.
#include "CoreServices/Files.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "CFInternal.h"

namespace {

// Tag written into every reference made here; Resolve rejects a reference without it with nsvErr.
constexpr uint32_t kMagic = 0x54444546;  // "TDEF"
// Path ids start here; ids below it are not in the table, apart from fsRtDirID for the root.
constexpr uint32_t kFirstNode = 16;

struct RefData {
  uint32_t magic;
  uint32_t node;
  uint64_t dev;
  uint64_t ino;
};
// RefData is copied into the FSRef's hidden bytes, so it must fit there.
static_assert(sizeof(RefData) <= sizeof(FSRef));

class NodeTable {
 public:
  // Path ids are handed out in order and never removed: in an empty table the first new path gets
  // kFirstNode, the next kFirstNode+1, and a path seen again keeps its old id.
  uint32_t IdFor(const std::string& path) {
    if (path == "/") return fsRtDirID;
    std::lock_guard lock(mu_);
    auto [it, added] = ids_.emplace(path, 0);
    if (added) {
      paths_.push_back(path);
      it->second = kFirstNode + uint32_t(paths_.size() - 1);
    }
    return it->second;
  }
  bool PathFor(uint32_t id, std::string& out) {
    if (id == fsRtDirID) {
      out = "/";
      return true;
    }
    std::lock_guard lock(mu_);
    // The first test keeps the unsigned subtraction from wrapping.
    if (id < kFirstNode || id - kFirstNode >= paths_.size()) return false;
    out = paths_[id - kFirstNode];
    return true;
  }

 private:
  std::mutex mu_;
  std::unordered_map<std::string, uint32_t> ids_;
  std::vector<std::string> paths_;
};

NodeTable& Nodes() {
  static auto* table = new NodeTable();
  return *table;
}

// Absolute and lexically normal, without a trailing "/" except for the root.
std::string NormalPath(const std::string& path) {
  std::filesystem::path p(path);
  std::error_code ec;
  // A relative path is taken against the working directory: "a/../b/" in /home becomes "/home/b"
  // once the trailing slash is dropped.
  if (p.is_relative()) p = std::filesystem::current_path(ec) / p;
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s.empty() ? "/" : s;
}

// Needs a normal absolute path: "/usr" has its last slash at 0 and gives "/", while "/usr/lib"
// gives "/usr".
std::string ParentPath(const std::string& normal) {
  auto cut = normal.find_last_of('/');
  return cut == 0 ? "/" : normal.substr(0, cut);
}

OSErr MakeRef(const std::string& normal, FSRef* ref, Boolean* isDirectory) {
  struct stat st;
  // stat follows symbolic links, so a link's reference keeps the link's path but records the
  // target's device and inode.
  if (::stat(normal.c_str(), &st) != 0) return fnfErr;
  RefData data{kMagic, Nodes().IdFor(normal), uint64_t(st.st_dev), uint64_t(st.st_ino)};
  // Zeroing first leaves the bytes past RefData zero rather than whatever the caller had there.
  std::memset(ref, 0, sizeof *ref);
  std::memcpy(ref->hidden, &data, sizeof data);
  if (isDirectory) *isDirectory = S_ISDIR(st.st_mode);
  return noErr;
}

// The path a reference names, checked to be the same item still.
OSErr Resolve(const FSRef* ref, std::string& path, struct stat& st) {
  if (!ref) return paramErr;
  RefData data;
  std::memcpy(&data, ref->hidden, sizeof data);
  if (data.magic != kMagic || !Nodes().PathFor(data.node, path)) return nsvErr;
  if (::stat(path.c_str(), &st) != 0) return fnfErr;
  // The same path with another device or inode means the item was replaced, which is reported as
  // not found.
  if (uint64_t(st.st_dev) != data.dev || uint64_t(st.st_ino) != data.ino) return fnfErr;
  return noErr;
}

OSStatus CopyPath(const std::string& path, UInt8* out, UInt32 max) {
  if (!out) return paramErr;
  // Room for the terminating zero is needed: "/a" needs a max of at least 3.
  if (path.size() + 1 > max) return buffersTooSmall;
  std::memcpy(out, path.c_str(), path.size() + 1);
  return noErr;
}

std::string LeafName(const std::string& normal) {
  return normal == "/" ? std::string() : normal.substr(normal.find_last_of('/') + 1);
}

}  // namespace

extern "C" {

OSStatus FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory) {
  // An empty string is rejected here rather than passed to NormalPath.
  if (!path || !ref || !*path) return paramErr;
  return MakeRef(NormalPath(reinterpret_cast<const char*>(path)), ref, isDirectory);
}

OSStatus FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 maxPathSize) {
  std::string p;
  struct stat st;
  if (OSErr err = Resolve(ref, p, st)) return err;
  return CopyPath(p, path, maxPathSize);
}

OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* info,
                       HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef) {
  std::string path;
  struct stat st;
  if (OSErr err = Resolve(ref, path, st)) return err;
  const bool root = path == "/";
  const std::string parent = ParentPath(path);
  const std::string leaf = LeafName(path);
  // The root's parent is fsRtParID; for any other item this gives the parent a new id if it was
  // never referenced.
  const UInt32 parentId = root ? UInt32(fsRtParID) : Nodes().IdFor(parent);

  if (fsSpec) {
    // The FSSpec name holds at most 63 bytes after its length byte; a longer leaf fails the whole
    // call before info, outName or parentRef are written.
    if (leaf.size() > 63) return bdNamErr;
    std::memset(fsSpec, 0, sizeof *fsSpec);
    fsSpec->vRefNum = kFSVolumeRoot;
    fsSpec->parID = SInt32(parentId);
    fsSpec->name[0] = static_cast<unsigned char>(leaf.size());
    std::memcpy(fsSpec->name + 1, leaf.data(), leaf.size());
  }
  if (info) {
    if (whichInfo & kFSCatInfoNodeFlags)
      info->nodeFlags = S_ISDIR(st.st_mode) ? kFSNodeIsDirectoryMask : 0;
    if (whichInfo & kFSCatInfoVolume) info->volume = kFSVolumeRoot;
    if (whichInfo & kFSCatInfoParentDirID) info->parentDirID = parentId;
    // This adds nothing to the table, since Resolve already found this path there.
    if (whichInfo & kFSCatInfoNodeID) info->nodeID = Nodes().IdFor(path);
    if (whichInfo & kFSCatInfoDataSizes)
      info->dataLogicalSize = S_ISREG(st.st_mode) ? UInt64(st.st_size) : 0;
  }
  if (outName) {
    std::u16string units;
    if (!tdecf::Utf8ToUtf16(leaf, units)) {  // a name that is not UTF-8: its bytes as Latin-1
      units.clear();
      for (unsigned char c : leaf) units.push_back(c);
    }
    // Names longer than 255 UTF-16 units are cut to fit HFSUniStr255.
    if (units.size() > 255) units.resize(255);
    outName->length = UInt16(units.size());
    std::memcpy(outName->unicode, units.data(), units.size() * sizeof(UniChar));
  }
  if (parentRef) {
    std::memset(parentRef, 0, sizeof *parentRef);
    // The root has no parent, so its parentRef stays zeroed, lacks kMagic, and fails Resolve with
    // nsvErr.
    if (!root) {
      if (OSErr err = MakeRef(parent, parentRef, nullptr)) return err;
    }
  }
  return noErr;
}

OSStatus FSResolveNodeID(FSVolumeRefNum, UInt32 nodeID, FSRef* newRef) {
  std::string path;
  if (!newRef) return paramErr;
  // Only ids of paths seen before resolve, and the item must still exist for MakeRef; the volume
  // argument is not used.
  if (!Nodes().PathFor(nodeID, path)) return fnfErr;
  return MakeRef(path, newRef, nullptr);
}

OSStatus TDEFSSpecMakePath(const FSSpec* spec, UInt8* path, UInt32 maxPathSize) {
  if (!spec) return paramErr;
  // Matches the parID that FSGetCatalogInfo writes for the root.
  if (spec->parID == fsRtParID) return CopyPath("/", path, maxPathSize);
  std::string parent;
  if (!Nodes().PathFor(UInt32(spec->parID), parent)) return dirNFErr;
  struct stat st;
  if (::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return dirNFErr;
  std::string name(reinterpret_cast<const char*>(spec->name + 1), spec->name[0]);
  if (name.empty() || name.find('/') != std::string::npos) return bdNamErr;
  // Joins without a doubled slash: parent "/" and name "a" give "/a", while parent "/usr" gives
  // "/usr/a".
  return CopyPath(parent == "/" ? "/" + name : parent + "/" + name, path, maxPathSize);
}

}  // extern "C"
