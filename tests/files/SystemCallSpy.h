// Watches and bends two system calls of this test process, which the save reaches through the
// C library by name: fsync is recorded (what was on storage, and when), and fallocate can be
// made to answer as a file system without it does (ramfs, NFSv3, sshfs).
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

}  // namespace testfiles
