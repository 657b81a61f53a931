// A text file read line by line.  A line ends at LF; a CR just before the LF belongs to the
// line end too, so files written with CRLF read the same.  Reading past the end gives empty
// lines.  Failures raise rt::IOException whose ErrorNumber is the system's errno.
#pragma once

#include <cstddef>
#include <optional>

#include "runtime/FolderItem.h"
#include "runtime/Object.h"
#include "runtime/Strings.h"

namespace io {

class TextInputStream : public rt::Object {
 public:
  ~TextInputStream() override;
  std::string ClassName() const override { return "TextInputStream"; }

  // Opens an existing regular file for reading.  Anything else (a folder, a device, a named
  // pipe, also through a link) raises without being read, and the open never waits.
  static rt::Ref<TextInputStream> Open(const rt::Ref<rt::FolderItem>& file);

  // The next line without its line end; "" once the end has been reached.
  String ReadLine();
  // The same, but no line longer than maxBytes (line end not counted) is taken: for such a
  // line it gives nothing, having held at most maxBytes and one read in memory, and the
  // stream is then somewhere inside that line.
  std::optional<String> ReadLineWithin(size_t maxBytes);
  // True once every byte has been read.
  bool EndOfFile();
  void Close();

 private:
  TextInputStream(int fd, String path);
  // Reads more of the file into the buffer; false at the end of the file.
  bool Fill();

  int fd_;
  String path_;
  String buffer_;
  size_t pos_ = 0;
  bool atEnd_ = false;
};

}  // namespace io
