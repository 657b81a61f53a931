// Watches and bends system calls of this test process, which the save reaches through the C
// library by name: fsync is recorded (what was on storage, and when), fallocate can be made to
// answer as a file system without it does (ramfs, NFSv3, sshfs), and an open of an unnamed
// file (O_TMPFILE) as one without those does (older NFS, FUSE file systems, vfat).
#pragma once

#include <sys/types.h>

#include <vector>

namespace testfiles {

// One fsync: the file synced, as it was at that moment.
struct SyncedFile {
  dev_t device;
  ino_t inode;
  off_t size;
};

// Every fsync of a regular file since the last ForgetSyncs, in order.
std::vector<SyncedFile> SyncedFiles();
void ForgetSyncs();

// While one lives, fallocate fails with EOPNOTSUPP.
class ReservationRefused {
 public:
  ReservationRefused();
  ~ReservationRefused();
  ReservationRefused(const ReservationRefused&) = delete;
  ReservationRefused& operator=(const ReservationRefused&) = delete;
};

// While one lives, an open with O_TMPFILE fails with EOPNOTSUPP.
class UnnamedFilesRefused {
 public:
  UnnamedFilesRefused();
  ~UnnamedFilesRefused();
  UnnamedFilesRefused(const UnnamedFilesRefused&) = delete;
  UnnamedFilesRefused& operator=(const UnnamedFilesRefused&) = delete;
  // How many opens were refused since this one began.
  int Refused() const;

 private:
  int before_;
};

}  // namespace testfiles
