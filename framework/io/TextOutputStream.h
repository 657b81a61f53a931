// A text file written line by line.  Lines are UTF-8 and end with LF.  Every failure of the
// file system reaches the caller as rt::IOException whose ErrorNumber is the system's errno.
#pragma once

#include "runtime/FolderItem.h"
#include "runtime/Object.h"
#include "runtime/Strings.h"

namespace rt {

class TextOutputStream : public Object {
 public:
  ~TextOutputStream() override;
  std::string ClassName() const override { return "TextOutputStream"; }

  // Creates the file, or empties the one that is there.
  static Ref<TextOutputStream> Create(const Ref<FolderItem>& file);
  // Creates the file only when nothing of that name exists (errno EEXIST otherwise).
  static Ref<TextOutputStream> CreateNew(const Ref<FolderItem>& file);

  void Write(std::string_view text);
  void WriteLine(std::string_view text);
  // Hands everything written so far to the system.
  void Flush();
  // Flush, then waits until the system has the bytes on its storage.
  void Sync();
  // Flush and close; a failure of either raises.  Closing twice does nothing.
  void Close();

 private:
  TextOutputStream(int fd, String path);
  static Ref<TextOutputStream> Open(const Ref<FolderItem>& file, int extraFlags);
  void Check(bool ok, const char* what);

  int fd_;
  String path_;
  String pending_;
};

}  // namespace rt
