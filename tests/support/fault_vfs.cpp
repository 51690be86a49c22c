#include "tests/support/fault_vfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace testing_support {
namespace {

struct ShimFile {
  sqlite3_file base;
  bool mainDatabase;
  const char* name;    // sqlite keeps it alive while the file is open; null for temporary files
  sqlite3_file* real;  // lives right after this struct, in the space sqlite allocated
};

struct Armed {
  bool active = false;
  DiskCall call = DiskCall::Write;
  int remaining = 0;  // calls of the kind still to pass before the fault fires
  int error = SQLITE_OK;
  FaultVfs::Lasting lasting = FaultVfs::Lasting::Once;
};

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs shimVfs;
// The test's thread arms faults while the store's writer thread meets them.
std::mutex stateMutex;
Armed armed;
std::array<int, 4> calls{};
int databaseWrites = 0;
int injected = 0;
std::atomic<long> syncDelayMs{0};
std::atomic<bool> readOnlyFiles{false};
// The simulated disk: its size, and the size of every file on it by name.
std::uintmax_t capacity = 0;
std::map<std::string, sqlite3_int64> fileSizes;

constexpr sqlite3_int64 kBlock = 4096;
std::uintmax_t UsedBytes() {
  std::uintmax_t used = 0;
  for (const auto& [name, size] : fileSizes) used += static_cast<std::uintmax_t>((size + kBlock - 1) / kBlock * kBlock);
  return used;
}

// SQLITE_FULL when growing the file to `end` would pass the capacity;
// otherwise records its new size.
int Grow(const char* name, sqlite3_int64 end) {
  if (name == nullptr) return SQLITE_OK;
  std::lock_guard lock(stateMutex);
  sqlite3_int64& size = fileSizes[name];
  if (end <= size) return SQLITE_OK;
  const sqlite3_int64 before = size;
  size = end;
  if (capacity != 0 && UsedBytes() > capacity) {
    size = before;
    return SQLITE_FULL;
  }
  return SQLITE_OK;
}

// Counts the call and answers the error it must fail with, or SQLITE_OK.
int Fault(DiskCall call) {
  std::lock_guard lock(stateMutex);
  ++calls[static_cast<int>(call)];
  if (!armed.active || armed.call != call) return SQLITE_OK;
  if (armed.remaining > 1) {
    --armed.remaining;
    return SQLITE_OK;
  }
  if (armed.lasting == FaultVfs::Lasting::Once) armed.active = false;
  ++injected;
  return armed.error;
}

ShimFile* Shim(sqlite3_file* file) { return reinterpret_cast<ShimFile*>(file); }
sqlite3_file* Real(sqlite3_file* file) { return Shim(file)->real; }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  if (Shim(f)->mainDatabase) {
    std::lock_guard lock(stateMutex);
    ++databaseWrites;
  }
  if (const int rc = Fault(DiskCall::Write)) return rc;
  if (const int rc = Grow(Shim(f)->name, offset + amount)) return rc;
  return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (const char* name = Shim(f)->name) {
    std::lock_guard lock(stateMutex);
    fileSizes[name] = std::min(fileSizes[name], size);
  }
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  if (const int rc = Fault(DiskCall::Sync)) return rc;
  if (const long ms = syncDelayMs.load()) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) {
  if (const int rc = Fault(DiskCall::Lock)) return rc;
  return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  if (const int rc = Fault(DiskCall::Lock)) return rc;
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

const sqlite3_io_methods shimMethods = {
    3,           Close,      Read,  Write,          Truncate, Sync,     FileSize, Lock,   Unlock, CheckReservedLock,
    FileControl, SectorSize, DeviceCharacteristics, ShmMap,   ShmLock,  ShmBarrier, ShmUnmap, Fetch, Unfetch,
};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* shim = Shim(file);
  shim->base.pMethods = nullptr;
  if (const int rc = Fault(DiskCall::Open)) return rc;
  shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
  shim->real->pMethods = nullptr;
  shim->mainDatabase = (flags & SQLITE_OPEN_MAIN_DB) != 0;
  shim->name = name;
  if (readOnlyFiles.load() && (flags & SQLITE_OPEN_READWRITE)) {
    // What the unix VFS does for a file it may not write: opens it for
    // reading and says so; one that does not exist cannot be made.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  const int rc = realVfs->xOpen(realVfs, name, shim->real, flags, outFlags);
  // sqlite closes a file whose methods are set even when the open failed.
  shim->base.pMethods = shim->real->pMethods != nullptr ? &shimMethods : nullptr;
  sqlite3_int64 size = 0;
  if (rc == SQLITE_OK && name != nullptr && shim->real->pMethods->xFileSize(shim->real, &size) == SQLITE_OK) {
    std::lock_guard lock(stateMutex);
    fileSizes[name] = size;
  }
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  {
    std::lock_guard lock(stateMutex);
    fileSizes.erase(name);
  }
  return realVfs->xDelete(realVfs, name, syncDir);
}

}  // namespace

FaultVfs::FaultVfs() {
  if (realVfs != nullptr) throw std::logic_error("only one FaultVfs at a time");
  realVfs = sqlite3_vfs_find(nullptr);
  if (realVfs == nullptr) throw std::runtime_error("no default sqlite VFS");
  // The unix VFS's other entry points do not depend on which vfs struct they
  // are called through, so a copy with its own xOpen forwards everything else.
  shimVfs = *realVfs;
  shimVfs.pNext = nullptr;
  shimVfs.zName = "moonbay-test-fault";
  shimVfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + realVfs->szOsFile;
  shimVfs.xOpen = Open;
  shimVfs.xDelete = Delete;
  armed = {};
  ResetCalls();
  injected = 0;
  syncDelayMs = 0;
  readOnlyFiles = false;
  capacity = 0;
  fileSizes.clear();
  sqlite3_vfs_register(&shimVfs, 1);
}

FaultVfs::~FaultVfs() {
  sqlite3_vfs_unregister(&shimVfs);
  sqlite3_vfs_register(realVfs, 1);
  realVfs = nullptr;
}

void FaultVfs::FailAt(DiskCall call, int nth, int sqliteError, Lasting lasting) {
  std::lock_guard lock(stateMutex);
  armed = Armed{true, call, nth, sqliteError, lasting};
}
void FaultVfs::Clear() {
  std::lock_guard lock(stateMutex);
  armed = {};
}
void FaultVfs::SetDiskFull(bool full) {
  if (full) FailAt(DiskCall::Write, 1, SQLITE_FULL, Lasting::UntilCleared);
  else Clear();
}
void FaultVfs::SetSyncDelay(std::chrono::milliseconds delay) { syncDelayMs = delay.count(); }
void FaultVfs::SetReadOnly(bool readOnly) { readOnlyFiles = readOnly; }
void FaultVfs::SetCapacity(std::uintmax_t bytes) {
  std::lock_guard lock(stateMutex);
  capacity = bytes;
}
std::optional<std::uintmax_t> FaultVfs::FreeBytes() const {
  std::lock_guard lock(stateMutex);
  if (capacity == 0) return std::nullopt;
  const std::uintmax_t used = UsedBytes();
  return used >= capacity ? 0 : capacity - used;
}
int FaultVfs::Calls(DiskCall call) const {
  std::lock_guard lock(stateMutex);
  return calls[static_cast<int>(call)];
}
int FaultVfs::DatabaseWrites() const {
  std::lock_guard lock(stateMutex);
  return databaseWrites;
}
void FaultVfs::ResetCalls() {
  std::lock_guard lock(stateMutex);
  calls = {};
  databaseWrites = 0;
}
int FaultVfs::Injected() const {
  std::lock_guard lock(stateMutex);
  return injected;
}

}  // namespace testing_support
