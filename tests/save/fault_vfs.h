#pragma once

namespace savetest {

// What sqlite asked of the disk while the FaultVfs was installed.
struct DiskCalls {
  int writes = 0;
  int syncs = 0;
  int locks = 0;
  int databaseWrites = 0;  // of the writes, those to the main database file: checkpoints, in WAL mode
};

// Installs itself as sqlite's default VFS for its lifetime, so a SaveStore
// opened meanwhile does its file I/O through it. It forwards to the real VFS,
// counts the calls that reach the disk, and can make every write fail with
// SQLITE_FULL, which is what the unix VFS reports for ENOSPC. Only one may
// exist at a time.
class FaultVfs {
 public:
  FaultVfs();
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  void SetDiskFull(bool full);
  DiskCalls Calls() const;
  void ResetCalls();
};

}  // namespace savetest
