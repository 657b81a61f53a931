/*
 * Splits the semicolon-separated extension string into a cleaned list, from which the default
 * extension and the dialog filter text are both built.
 */
#include "io/FileType.h"

namespace io {

std::vector<String> FileType::ExtensionList() const {
  std::vector<String> out;
  for (String ext : Split(extensions_, ";")) {
    // Leading blanks, dots and stars are stripped, so " *.txt " gives "txt"; dots or stars at the
    // end stay.
    while (!ext.empty() && (ext.front() == ' ' || ext.front() == '.' || ext.front() == '*'))
      ext.erase(0, 1);
    while (!ext.empty() && ext.back() == ' ') ext.pop_back();
    if (!ext.empty()) out.push_back(ext);
  }
  return out;
}

String FileType::DefaultExtension() const {
  auto list = ExtensionList();
  return list.empty() ? String() : list.front();
}

String FileType::Text() const {
  auto list = ExtensionList();
  String patterns;
  for (const String& ext : list) patterns += (patterns.empty() ? "*." : " *.") + ext;
  return name_ + " (" + (patterns.empty() ? String("*") : patterns) + ")";
}

}  // namespace io
