// URLs as texts, parsed on demand (RFC 3986).  File URLs name paths of the file system:
// "file://" or "file://localhost" followed by the percent-encoded path.
#include "CoreFoundation/CFURL.h"

#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>

#include "CFInternal.h"
#include "CoreServices/Files.h"
#include "tde/Handles.h"

namespace {

// Split fills these parts and Join rebuilds the text from them in the same order, so
// Join(Split(t)) reproduces t.
struct Parts {
  std::string scheme;  // without ":"
  bool hasAuthority = false;
  std::string authority;
  std::string path;
  std::string rest;  // "?query#fragment", as written
};

Parts Split(const std::string& text) {
  Parts p;
  size_t at = 0;
  size_t colon = text.find(':');
  if (colon != std::string::npos && colon > 0 &&
      std::isalpha(static_cast<unsigned char>(text[0]))) {
    bool ok = true;
    for (size_t k = 0; k < colon; ++k) {
      char c = text[k];
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
        ok = false;
    }
    if (ok) p.scheme = text.substr(0, colon), at = colon + 1;
  }
  if (text.compare(at, 2, "//") == 0) {
    size_t end = text.find_first_of("/?#", at + 2);
    if (end == std::string::npos) end = text.size();
    p.hasAuthority = true;
    p.authority = text.substr(at + 2, end - at - 2);
    at = end;
  }
  size_t end = text.find_first_of("?#", at);
  if (end == std::string::npos) end = text.size();
  p.path = text.substr(at, end - at);
  p.rest = text.substr(end);
  return p;
}

std::string Join(const Parts& p) {
  std::string s;
  if (!p.scheme.empty()) s += p.scheme + ":";
  if (p.hasAuthority) s += "//" + p.authority;
  return s + p.path + p.rest;
}

// Removes "." and ".." segments, so "/a/b/../c/./d" becomes "/a/c/d".
std::string RemoveDots(const std::string& path) {
  std::string in = path, out;
  while (!in.empty()) {
    if (in.rfind("../", 0) == 0)
      in.erase(0, 3);
    else if (in.rfind("./", 0) == 0)
      in.erase(0, 2);
    else if (in.rfind("/./", 0) == 0)
      in.replace(0, 3, "/");
    else if (in == "/.")
      in = "/";
    else if (in.rfind("/../", 0) == 0 || in == "/..") {
      in = in == "/.." ? "/" : in.substr(3);
      // ".." drops the last output segment together with its slash; above the root it only empties
      // out, so "/../x" becomes "/x".
      auto cut = out.find_last_of('/');
      out.erase(cut == std::string::npos ? 0 : cut);
    } else if (in == "." || in == "..")
      in.clear();
    else {
      // Moves one segment, together with its leading slash, from in to out.
      size_t next = in.find('/', in[0] == '/' ? 1 : 0);
      if (next == std::string::npos) next = in.size();
      out += in.substr(0, next);
      in.erase(0, next);
    }
  }
  return out;
}

std::string Resolve(const std::string& baseText, const std::string& relText) {
  Parts r = Split(relText);
  if (!r.scheme.empty()) {
    r.path = RemoveDots(r.path);
    return Join(r);
  }
  Parts b = Split(baseText);
  Parts t;
  t.scheme = b.scheme;
  if (r.hasAuthority) {
    t.hasAuthority = true, t.authority = r.authority, t.path = RemoveDots(r.path), t.rest = r.rest;
    return Join(t);
  }
  t.hasAuthority = b.hasAuthority, t.authority = b.authority;
  if (r.path.empty()) {
    t.path = b.path;
    t.rest = r.rest.empty() ? b.rest : r.rest;
    return Join(t);
  }
  if (r.path[0] == '/') {
    t.path = RemoveDots(r.path);
  } else {
    std::string merged;
    if (b.hasAuthority && b.path.empty())
      merged = "/" + r.path;
    else {
      auto cut = b.path.find_last_of('/');
      merged = (cut == std::string::npos ? "" : b.path.substr(0, cut + 1)) + r.path;
    }
    t.path = RemoveDots(merged);
  }
  t.rest = r.rest;
  return Join(t);
}

// Percent-encodes every byte outside letters, digits and the listed marks, so a space becomes
// "%20", '%' becomes "%25", and '?' or '#' cannot end the path early.
std::string Encode(const std::string& path) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (std::isalnum(c) ||
        std::string_view("-._~/!$&'()*+,;=:@").find(char(c)) != std::string_view::npos) {
      out.push_back(char(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// Replaces a '%' and the two hex digits after it with the byte they spell, so "a%20b" becomes "a
// b"; a '%' without two hex digits after it is copied unchanged.
std::string Decode(const std::string& s) {
  std::string out;
  for (size_t k = 0; k < s.size(); ++k) {
    if (s[k] == '%' && k + 2 < s.size() + 0 &&
        std::isxdigit(static_cast<unsigned char>(s[k + 1])) &&
        std::isxdigit(static_cast<unsigned char>(s[k + 2]))) {
      out.push_back(char(std::stoi(s.substr(k + 1, 2), nullptr, 16)));
      k += 2;
    } else {
      out.push_back(s[k]);
    }
  }
  return out;
}

bool IsFileScheme(const Parts& p) {
  std::string s = p.scheme;
  for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  // The scheme is compared without case; an authority other than empty or "localhost" is refused,
  // as is an empty path.
  return s == "file" && (p.authority.empty() || p.authority == "localhost") && !p.path.empty();
}

}  // namespace

// text is the URL as given and may be relative; base is retained, and Absolute resolves text
// against it on each call; string holds text as a string object and is null when text is not valid
// UTF-8.
struct __CFURL : tdecf::Object {
  static constexpr CFTypeID kTypeID = tdecf::kURLType;
  __CFURL(std::string t, CFURLRef b)
      : text(std::move(t)),
        base(tde::CFRef<CFURLRef>::Retain(b)),
        string(tdecf::NewStringUtf8(text)) {}
  CFTypeID TypeID() const override { return kTypeID; }
  bool Equal(const Object& o) const override {
    auto& u = static_cast<const __CFURL&>(o);
    return text == u.text && CFEqual(base.get(), u.base.get());
  }
  CFHashCode Hash() const override { return std::hash<std::string>()(text); }
  std::string Describe() const override { return Absolute(); }
  std::string Absolute() const;

  std::string text;
  tde::CFRef<CFURLRef> base;
  tde::CFRef<CFStringRef> string;
};

namespace {

__CFURL* Url(CFTypeRef u) { return tdecf::As<__CFURL>(u); }

CFURLRef NewFileURL(std::string path, bool isDirectory) {
  if (path.empty()) return nullptr;
  if (path[0] != '/') {
    std::error_code ec;
    // If the current directory cannot be read, ec is set and current_path returns an empty path,
    // which leaves the path relative.
    path = (std::filesystem::current_path(ec) / path).string();
  }
  // The trailing '/' marks a directory, which CFURLHasDirectoryPath checks for.
  if (isDirectory && path.back() != '/') path += '/';
  return new (std::nothrow) __CFURL("file://" + Encode(path), nullptr);
}

// The decoded path of a file URL, "" for any other URL.
std::string FilePath(CFURLRef url) {
  auto* u = Url(url);
  if (!u) return std::string();
  // Uses the resolved form, so a relative URL whose base is a file URL still yields a path.
  Parts p = Split(u->Absolute());
  return IsFileScheme(p) ? Decode(p.path) : std::string();
}

}  // namespace

std::string __CFURL::Absolute() const {
  auto* b = Url(base.get());
  // Recurses through the base chain, so a base that has its own base is resolved first.
  return b ? Resolve(b->Absolute(), text) : text;
}

extern "C" {

CFTypeID CFURLGetTypeID(void) { return tdecf::kURLType; }

CFURLRef CFURLCreateWithString(CFAllocatorRef, CFStringRef text, CFURLRef base) {
  if (!text) return nullptr;
  std::string s = tdecf::StringUtf8(text);
  // Rejects control characters, space, DEL and every non-ASCII byte, so the text must already be
  // percent-encoded.
  for (unsigned char c : s)
    if (c <= 0x20 || c >= 0x7F) return nullptr;
  return new (std::nothrow) __CFURL(s, base);
}

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef path, CFURLPathStyle,
                                       Boolean isDirectory) {
  if (!path) return nullptr;
  return NewFileURL(tdecf::StringUtf8(path), isDirectory);
}

CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef, const UInt8* path, CFIndex length,
                                                 Boolean isDirectory) {
  if (!path || length <= 0) return nullptr;
  return NewFileURL(std::string(reinterpret_cast<const char*>(path), size_t(length)), isDirectory);
}

CFStringRef CFURLGetString(CFURLRef url) {
  auto* u = Url(url);
  return u ? u->string.get() : nullptr;
}

CFURLRef CFURLGetBaseURL(CFURLRef url) {
  auto* u = Url(url);
  return u ? u->base.get() : nullptr;
}

CFURLRef CFURLCopyAbsoluteURL(CFURLRef url) {
  auto* u = Url(url);
  if (!u) return nullptr;
  // A URL without a base is already absolute, so it is retained and returned; otherwise a new URL
  // without a base holds the resolved text.
  if (!u->base) return static_cast<CFURLRef>(CFRetain(url));
  return new (std::nothrow) __CFURL(u->Absolute(), nullptr);
}

CFStringRef CFURLCopyScheme(CFURLRef url) {
  auto* u = Url(url);
  if (!u) return nullptr;
  Parts p = Split(u->Absolute());
  return p.scheme.empty() ? nullptr : tdecf::NewStringUtf8(p.scheme);
}

Boolean CFURLHasDirectoryPath(CFURLRef url) {
  auto* u = Url(url);
  if (!u) return false;
  std::string path = Split(u->Absolute()).path;
  return !path.empty() && path.back() == '/';
}

CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle) {
  auto* u = Url(url);
  if (!u) return nullptr;
  // Unlike FilePath, this does not check the scheme, so any URL yields its decoded path; trailing
  // slashes are trimmed, but "/" stays.
  std::string path = Decode(Split(u->Absolute()).path);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return tdecf::NewStringUtf8(path);
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean, UInt8* buffer, CFIndex maxBufLen) {
  std::string path = FilePath(url);
  // Needs room for the path and its NUL; a non-file URL fails because FilePath returns "".
  if (path.empty() || !buffer || CFIndex(path.size()) + 1 > maxBufLen) return false;
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return true;
}

CFStringRef CFURLCopyLastPathComponent(CFURLRef url) {
  auto* u = Url(url);
  if (!u) return nullptr;
  std::string path = Split(u->Absolute()).path;
  // The root keeps "/" as its last component; otherwise trailing slashes are dropped, so "/a/b/"
  // gives "b", and a path with no '/' is returned whole.
  if (path == "/") return tdecf::NewStringUtf8("/");
  while (!path.empty() && path.back() == '/') path.pop_back();
  return tdecf::NewStringUtf8(Decode(path.substr(path.find_last_of('/') + 1)));
}

CFURLRef CFURLCreateCopyDeletingLastPathComponent(CFAllocatorRef, CFURLRef url) {
  auto* u = Url(url);
  if (!u) return nullptr;
  Parts p = Split(u->Absolute());
  std::string path = p.path;
  while (!path.empty() && path.back() == '/') path.pop_back();
  auto cut = path.find_last_of('/');
  // "/a/b/" becomes "/a/" with the query and fragment dropped; the result is null when no '/'
  // remains, as for "/" after trimming.
  if (path.empty() || cut == std::string::npos) return nullptr;
  p.path = path.substr(0, cut + 1);
  p.rest.clear();
  return new (std::nothrow) __CFURL(Join(p), nullptr);
}

Boolean CFURLGetFSRef(CFURLRef url, FSRef* fsRef) {
  std::string path = FilePath(url);
  if (path.empty() || !fsRef) return false;
  // Succeeds only for a file URL and only when FSPathMakeRef returns noErr.
  return FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), fsRef, nullptr) == noErr;
}

CFURLRef CFURLCreateFromFSRef(CFAllocatorRef, const FSRef* fsRef) {
  UInt8 path[4096];
  if (FSRefMakePath(fsRef, path, sizeof path) != noErr) return nullptr;
  struct stat st;
  // A directory gets a trailing '/' in the new URL; when stat fails, the URL is made as a plain
  // file.
  bool dir = ::stat(reinterpret_cast<char*>(path), &st) == 0 && S_ISDIR(st.st_mode);
  return NewFileURL(reinterpret_cast<char*>(path), dir);
}

}  // extern "C"
