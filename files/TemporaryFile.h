// The temporary file a save writes in the folder of the file it replaces, and what a save
// killed half-way left of one.
#pragma once

#include <sys/types.h>

#include <string>

#include "files/SafeSave.h"
#include "files/TemporaryName.h"
#include "tde/UniqueFd.h"

namespace files {

// A temporary file in the folder `folder` (borrowed), removed again unless it has taken the
// place of the file `target`.
class TemporaryFile {
 public:
  TemporaryFile(int folder, const std::string& target);
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile();

  // False with errno set when the folder takes no new file.
  bool Create(Temporary kind, mode_t mode);

  int fd() const { return fd_.get(); }

  // Renames the temporary over the target.  An unnamed one is named only for that moment.
  bool TakeThePlace();

 private:
  bool Name();
  template <class Make>
  bool TakeAFreshName(Make make);

  int folder_;
  std::string target_;
  TemporaryForm form_;
  tde::UniqueFd fd_;
  std::string name_;
};

// Removes the named temporaries of `name` that saves killed half-way left in the folder.  A
// folder that cannot be read or written keeps them; that changes nothing of this save.
void RemoveStaleTemporaries(int folder, const std::string& name);

}  // namespace files
