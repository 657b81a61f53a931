// A kind of file that the file dialogs offer: a name and its extensions.  Its text form is the
// dialogs' filter: "QMX Files (*.qmx)".
#pragma once

#include <vector>

#include "runtime/Strings.h"

namespace io {

class FileType {
 public:
  const String& Name() const { return name_; }
  void SetName(const String& name) { name_ = name; }
  // The classic four-letter type; kept for completeness, no Linux dialog looks at it.
  const String& MacType() const { return macType_; }
  void SetMacType(const String& type) { macType_ = type; }
  // Extensions without dots, several separated by ";" ("qmx" or "txt;text").
  const String& Extensions() const { return extensions_; }
  void SetExtensions(const String& extensions) { extensions_ = extensions; }

  // Each extension without its dot, empty ones left out.
  std::vector<String> ExtensionList() const;
  // The first extension ("" when there is none): what a save dialog adds to a bare name.
  String DefaultExtension() const;
  // "Name (*.ext1 *.ext2)"; "Name (*)" when there is no extension.
  String Text() const;

 private:
  String name_;
  String macType_;
  String extensions_;
};

}  // namespace io
