/*
 * Finds the home folder from HOME, then from the password database, then falls back to the root
 * folder. The documents folder comes from XDG_DOCUMENTS_DIR in user-dirs.dirs, then from
 * ~/Documents, then from the home folder. XdgDocuments only parses the file; Documents takes a
 * parsed path only if it is an existing directory.
 */
#include "io/SpecialFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace io {
namespace {

namespace fs = std::filesystem;

bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return !p.empty() && fs::is_directory(p, ec);
}

fs::path HomePath() {
  // An empty HOME counts as unset.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

// The value of XDG_DOCUMENTS_DIR in user-dirs.dirs: a quoted absolute path or one that starts
// with $HOME/.  Anything else is ignored, as xdg-user-dirs does.
std::optional<fs::path> XdgDocuments(const fs::path& home) {
  fs::path config;
  // XDG_CONFIG_HOME is used only when it is absolute; an empty or relative one falls back to
  // ~/.config.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && xdg[0] == '/')
    config = xdg;
  else
    config = home / ".config";
  std::ifstream in(config / "user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_DOCUMENTS_DIR=";
  std::optional<fs::path> found;
  while (std::getline(in, line)) {
    size_t start = line.find_first_not_of(" \t");
    // Leading blanks and tabs are skipped. A missing or unreadable file yields no lines, so the
    // result stays empty.
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    std::string value = line.substr(start + key.size());
    if (value.size() < 2 || value.front() != '"') continue;
    size_t close = value.find('"', 1);
    if (close == std::string::npos) continue;
    value = value.substr(1, close - 1);
    if (value.rfind("$HOME", 0) == 0) {
      // substr(5) drops "$HOME": "$HOMEX" is skipped, and "$HOME/Docs" gives home/Docs.
      std::string rest = value.substr(5);
      if (!rest.empty() && rest.front() != '/') continue;
      // "$HOME/" alone means the folder is switched off; the home folder then stands in.
      found = rest.size() <= 1 ? home : home / rest.substr(1);
    } else if (!value.empty() && value.front() == '/') {
      found = fs::path(value);
    }
  }
  // Each matching line overwrites the one before it, so the last well-formed line wins.
  return found;
}

}  // namespace

rt::Ref<rt::FolderItem> SpecialFolder::Home() { return rt::New<rt::FolderItem>(HomePath()); }

rt::Ref<rt::FolderItem> SpecialFolder::Documents() {
  fs::path home = HomePath();
  if (auto xdg = XdgDocuments(home); xdg && IsFolder(*xdg)) return rt::New<rt::FolderItem>(*xdg);
  if (IsFolder(home / "Documents")) return rt::New<rt::FolderItem>(home / "Documents");
  return rt::New<rt::FolderItem>(home);
}

}  // namespace io
