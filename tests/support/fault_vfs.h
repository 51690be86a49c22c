#pragma once
#include <chrono>
#include <cstdint>
#include <optional>

namespace testing_support {

// The calls of sqlite's file layer that are counted and that a fault can be
// injected into. Lock counts both file locks and WAL-index locks.
enum class DiskCall { Open, Write, Sync, Lock };

// Installs itself as sqlite's default VFS for its lifetime, so that a
// SaveStore opened meanwhile does its file I/O through it. It forwards to the
// real VFS, counts the calls of each kind, and makes the n-th call of a kind
// (counted from the FailAt) fail with a chosen sqlite error, once or until
// Clear: root ignores file permissions, and no test can fill a real disk on
// cue. It can also make every sync slow, and every file read-only. Safe to
// use while the store's writer thread does its I/O. Only one may exist at a
// time.
class FaultVfs {
 public:
  enum class Lasting { Once, UntilCleared };

  FaultVfs();
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  // SQLITE_FULL for a full disk, SQLITE_IOERR_WRITE, SQLITE_IOERR_FSYNC,
  // SQLITE_CANTOPEN, ...; replaces an armed fault.
  void FailAt(DiskCall call, int nth, int sqliteError, Lasting lasting = Lasting::Once);
  void Clear();
  // Every write fails with SQLITE_FULL, which is what the unix VFS reports
  // for ENOSPC, until SetDiskFull(false).
  void SetDiskFull(bool full);
  // Every sync waits this long before it reaches the disk: a slow flash disk.
  void SetSyncDelay(std::chrono::milliseconds delay);
  // Files open for reading only, as for a save its user cannot write.
  void SetReadOnly(bool readOnly);
  // A disk of this many bytes (files count in whole 4 KiB blocks): a write
  // that would grow the files past it fails with SQLITE_FULL. 0: no limit.
  void SetCapacity(std::uintmax_t bytes);
  // What is left of the capacity; nothing without one. For the store's
  // free-space probe.
  std::optional<std::uintmax_t> FreeBytes() const;

  // Calls of the kind since the VFS was installed or ResetCalls, failed ones included.
  int Calls(DiskCall call) const;
  // Of the writes, those to a main database file: checkpoints, in WAL mode.
  int DatabaseWrites() const;
  void ResetCalls();
  // Calls made to fail since the VFS was installed.
  int Injected() const;
};

}  // namespace testing_support
