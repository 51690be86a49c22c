#include "engine/save/save_disk.h"

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv("
    "file TEXT NOT NULL, key TEXT NOT NULL, tag TEXT NOT NULL, payload BLOB NOT NULL, "
    "PRIMARY KEY(file, key)) WITHOUT ROWID";

struct ColumnShape {
  std::string_view name;
  std::string_view type;
  int notNull;
  int pkPosition;
};
constexpr std::array<ColumnShape, 4> kColumns{{
    {"file", "TEXT", 1, 1},
    {"key", "TEXT", 1, 2},
    {"tag", "TEXT", 1, 0},
    {"payload", "BLOB", 1, 0},
}};

// The files SQLite may open beside the database.
constexpr std::array<const char*, 4> kCompanions{"", "-wal", "-shm", "-journal"};

// Only these mean the bytes themselves are bad. Anything else (no permission,
// locked by another process, I/O error) says nothing about the file's content,
// and moving a healthy save aside for it would hide the player's progress.
bool MeansDamaged(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A save that can be read but not written: the player's progress is there
// and is shown, played on, and not kept.
bool MeansReadOnly(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

// sqlite binds a null pointer as SQL NULL, and an empty string_view may carry
// one; keys and payloads are never NULL, so an empty value must stay "".
const char* NonNull(std::string_view v) { return v.empty() ? "" : v.data(); }

int BindText(sqlite3_stmt* stmt, int index, std::string_view v) {
  return sqlite3_bind_text64(stmt, index, NonNull(v), v.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnString(sqlite3_stmt* stmt, int index) {
  const void* bytes = sqlite3_column_blob(stmt, index);
  const int size = sqlite3_column_bytes(stmt, index);
  if (bytes == nullptr || size <= 0) return {};
  return std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

// Runs a statement for the first column of its first row; SQLITE_ROW when
// there was one.
int FirstText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) out = ColumnString(stmt, 0);
  sqlite3_finalize(stmt);
  return rc;
}

std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// After most failures sqlite3_errmsg describes them, but a few early
// rejections leave an older message in place.
std::string ErrorText(sqlite3* db, int rc) {
  return sqlite3_errcode(db) == (rc & 0xff) ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// Runs a statement that returns no rows; SQLITE_OK, or the error with its
// message in `error`.
int RunOnce(sqlite3* db, sqlite3_stmt* stmt, std::string& error) {
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_DONE)
    rc = SQLITE_OK;
  else
    error = ErrorText(db, rc);
  sqlite3_reset(stmt);
  return rc;
}

// A commit appends its frames to the WAL, and fdatasync after an append must
// also make the file's new size durable: on ext4 that is a journal commit, a
// second device flush, which doubles the cost of a save. A commit that
// overwrites WAL bytes already on the disk costs what a bare pwrite+fdatasync
// costs. So the WAL gets its room ahead of the commits, written as zeros
// (fallocate would not do: ext4 marks such blocks unwritten, and the first
// write into one is a metadata change again), and is checkpointed on idle
// moments before it outgrows that room; the commit after a checkpoint starts
// it over from the beginning. The room is kept (no journal_size_limit) unless
// the disk runs out of space.
constexpr sqlite3_int64 kReservedWalBytes = 512 * 1024;
// Room is only taken from a disk that would still have plenty left: on a
// nearly full one the saves themselves need every byte.
constexpr std::uintmax_t kFreeBytesForRoom = 16 * kReservedWalBytes;
constexpr int kPageBytes = 2048;
// A small part of the room, at a page or two per commit.
constexpr int kCheckpointFrames = 32;
// Without the room (a nearly full disk) the WAL is kept shorter still.
constexpr int kCheckpointFramesWithoutRoom = 4;
// A game that never leaves a frame without writes still gets its WAL
// checkpointed, on the commit path as SQLite itself would.
constexpr int kForcedCheckpointFrames = 1000;

// sqlite would create the database as 0644 less the umask, and it gives the
// -wal and -shm the database's mode: creating the file first makes all three
// 0600. O_EXCL never follows a symlink at the name.
void CreatePrivateFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;  // it exists, or sqlite's own open reports why not
  ::fchmod(fd, 0600);
  ::close(fd);
}

// The database as an immutable file, for SQLite's URI form.
std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  for (const unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
      static const char* hex = "0123456789ABCDEF";
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?immutable=1";
}

// A symbolic link at one of the names would send the save's bytes (or a
// rollback of them) into a file outside the save folder; so would a hard link,
// a second name of a file that lives elsewhere as well. Either is refused.
std::optional<std::string> ForeignFileAmongCompanions(const std::string& base) {
  for (const char* suffix : kCompanions) {
    struct stat info{};
    const std::string name = base + suffix;
    if (::lstat(name.c_str(), &info) != 0) continue;
    if (S_ISLNK(info.st_mode)) return name + " is a symbolic link; the save store never writes through one";
    if (S_ISREG(info.st_mode) && info.st_nlink > 1)
      return name + " has " + std::to_string(info.st_nlink) +
             " hard links; the save store never writes into a file that also lives elsewhere";
  }
  return std::nullopt;
}

// The layout check, made before anything is changed: a file that turns out
// not to be ours must be kept aside exactly as it was. No kv table yet means
// a new database (true in `fresh`).
int CheckLayout(sqlite3* db, bool& matches, bool& fresh) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('kv') ORDER BY cid",
                              -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  std::size_t columns = 0;
  bool shapeMatches = true;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (columns < kColumns.size()) {
      const ColumnShape& want = kColumns[columns];
      shapeMatches = shapeMatches && ColumnString(stmt, 0) == want.name && ColumnString(stmt, 1) == want.type &&
                     sqlite3_column_int(stmt, 2) == want.notNull && sqlite3_column_int(stmt, 3) == want.pkPosition;
    }
    ++columns;
  }
  sqlite3_finalize(stmt);
  fresh = columns == 0;
  matches = fresh || (shapeMatches && columns == kColumns.size());
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

std::optional<std::uintmax_t> FreeSpaceOf(const fs::path& path) {
  struct statvfs info{};
  if (::statvfs(path.c_str(), &info) != 0) return std::nullopt;
  return static_cast<std::uintmax_t>(info.f_bavail) * info.f_frsize;
}

SaveDisk::SaveDisk(fs::path databasePath, FreeSpaceProbe freeSpace)
    : databasePath(std::move(databasePath)), freeSpace(std::move(freeSpace)) {}

SaveDisk::~SaveDisk() { Disconnect(); }

std::optional<FileIdentity> IdentityAt(const fs::path& path) {
  struct stat info{};
  if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

SaveDisk::Connection SaveDisk::Connect(int busyTimeoutMs) {
  Disconnect();
  const std::string path = databasePath.string();
  if (auto refusal = ForeignFileAmongCompanions(path)) return {ConnectResult::Unusable, *refusal};
  auto fail = [&](const SqlStep& step) {
    std::string reason =
        std::string(step.name) + ": " + (db ? ErrorText(db, step.rc) : std::string(sqlite3_errstr(step.rc)));
    Disconnect();
    return Connection{MeansDamaged(step.rc) ? ConnectResult::Damaged : ConnectResult::Unusable, std::move(reason)};
  };
  auto damaged = [&](std::string text) {
    Disconnect();
    return Connection{ConnectResult::Damaged, OneLine(std::move(text))};
  };

  CreatePrivateFile(path);
  if (const SqlStep open = Open(busyTimeoutMs); !open.Ok()) return fail(open);
  std::string verdict;
  if (const SqlStep check = QuickCheck(verdict, busyTimeoutMs); !check.Ok()) return fail(check);
  if (verdict != "ok") return damaged("integrity check failed: " + verdict);

  bool matches = false;
  bool fresh = false;
  if (const int rc = CheckLayout(db, matches, fresh); rc != SQLITE_OK) return fail({"schema check", rc});
  if (!matches) return damaged("table kv does not have the save store's layout");
  if (!writable) {
    sqlite3_busy_timeout(db, 0);
    return {ConnectResult::ReadOnly, ""};
  }
  if (const SqlStep start = StartWriting(); !start.Ok()) return fail(start);
  // Taken while the connection holds the file locked: from here on, another
  // file at the name is not the one this connection writes.
  identity = IdentityAt(databasePath);
  return {ConnectResult::Ready, ""};
}

SaveDisk::SqlStep SaveDisk::Open(int busyTimeoutMs) {
  writable = true;
  const std::string path = databasePath.string();
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                           nullptr);
  if (rc != SQLITE_OK) return {"open", rc};
  // A file its user may not write is opened for reading by SQLite itself.
  if (sqlite3_db_readonly(db, "main") == 1) return ReopenReadOnly(ReadOnlyForm::Plain, busyTimeoutMs);
  const SqlStep configured = Configure(busyTimeoutMs);
  if (!configured.Ok()) return configured;
  // A commit appends a 24-byte frame header and a page to the WAL, end to
  // end. With 4 KiB pages every frame straddles two blocks of the disk; with
  // 2 KiB pages every other one fits in one, and the flag list's row (the
  // largest the game saves often) still fits in a page. Only a new database
  // takes it; an existing one keeps the page size it was made with.
  rc = sqlite3_exec(db, ("PRAGMA page_size=" + std::to_string(kPageBytes)).c_str(), nullptr, nullptr, nullptr);
  return {"page size", rc};
}

SaveDisk::SqlStep SaveDisk::Configure(int busyTimeoutMs) {
  // After a crash the first connection rebuilds the WAL index under a brief
  // lock; a reader starting at that moment must not make this open give up
  // and the whole session play without saving. Only the open waits: the
  // commits keep failing at once rather than stalling.
  sqlite3_busy_timeout(db, busyTimeoutMs);

  // Until the file has passed its checks, closing must not checkpoint: that
  // would write the -wal into a damaged file before it is kept aside.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // One game owns its save: the connection keeps its file locks from the
  // first read to the close, and the WAL index lives in its own memory, not
  // in a -shm file shared with other processes. Each commit then takes no
  // locks and touches no shared index, which is about a fifth of its cost
  // beside the disk's own flush. Must come before the first read, which is
  // what takes the lock. A second game on the same folder finds it locked.
  return {"locking mode", sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr)};
}

// A database whose companions cannot be made (a folder its user may not
// write) is read through a connection for reading only; one whose -wal
// cannot even be made for reading is read as an immutable file.
SaveDisk::SqlStep SaveDisk::ReopenReadOnly(ReadOnlyForm form, int busyTimeoutMs) {
  Disconnect();
  writable = false;
  const std::string path = databasePath.string();
  const int rc = form == ReadOnlyForm::Plain
                     ? sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr)
                     : sqlite3_open_v2(ImmutableUri(path).c_str(), &db,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_URI, nullptr);
  if (rc != SQLITE_OK) return {"open", rc};
  return Configure(busyTimeoutMs);
}

SaveDisk::SqlStep SaveDisk::QuickCheck(std::string& verdict, int busyTimeoutMs) {
  // One problem is enough to decide, and keeps the log line short.
  constexpr const char* kCheck = "PRAGMA quick_check(1)";
  int rc = FirstText(db, kCheck, verdict);
  if (writable && MeansReadOnly(rc)) {
    const SqlStep reopened = ReopenReadOnly(ReadOnlyForm::Plain, busyTimeoutMs);
    rc = reopened.Ok() ? FirstText(db, kCheck, verdict) : reopened.rc;
  }
  // A log that is not there holds nothing to miss.
  std::error_code ec;
  const std::uintmax_t walBytes = fs::file_size(databasePath.string() + "-wal", ec);
  if (!writable && rc != SQLITE_ROW && !MeansDamaged(rc) && (ec || walBytes == 0)) {
    const SqlStep reopened = ReopenReadOnly(ReadOnlyForm::Immutable, busyTimeoutMs);
    rc = reopened.Ok() ? FirstText(db, kCheck, verdict) : reopened.rc;
  }
  return {"integrity check", rc == SQLITE_ROW ? SQLITE_OK : rc};
}

SaveDisk::SqlStep SaveDisk::StartWriting() {
  std::string mode;
  int rc = FirstText(db, "PRAGMA journal_mode=WAL", mode);
  if (rc != SQLITE_ROW) return {"journal mode", rc};
  if (mode != "wal")
    LogWarning("save store: ", databasePath.string(), " runs in journal mode '", mode,
               "' instead of WAL; saves stay durable but each costs more syncs");

  walMode = mode == "wal";
  walReserved = false;
  roomTaken = false;
  checkpointDue = false;

  // Rewriting user_version with its own value changes nothing in the
  // database, yet commits a frame: what starts the WAL over after an idle
  // checkpoint (see Checkpoint).
  std::string userVersion;
  rc = FirstText(db, "PRAGMA user_version", userVersion);
  if (rc != SQLITE_ROW) return {"user version", rc};
  const std::string restartSql = "PRAGMA user_version=" + userVersion;

  rc = sqlite3_exec(db, "PRAGMA synchronous=FULL; PRAGMA journal_size_limit=-1", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return {"synchronous mode", rc};
  // Takes the place of SQLite's automatic checkpoint, which would run inside
  // whichever commit crossed its threshold.
  sqlite3_wal_hook(db, &SaveDisk::OnWalCommit, this);
  rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return {"create table", rc};

  // Prepared once, BEGIN and COMMIT included: a commit parses nothing.
  const std::array<std::pair<sqlite3_stmt**, const char*>, 4> statements{{
      {&beginStmt, "BEGIN IMMEDIATE"},
      {&commitStmt, "COMMIT"},
      {&restartStmt, restartSql.c_str()},
      {&writeStmt,
       "INSERT INTO kv(file, key, tag, payload) VALUES(?1, ?2, ?3, ?4) "
       "ON CONFLICT(file, key) DO UPDATE SET tag = excluded.tag, payload = excluded.payload"},
  }};
  for (const auto& [target, sql] : statements) {
    rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, target, nullptr);
    if (rc != SQLITE_OK) return {"prepare statements", rc};
  }

  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_busy_timeout(db, 0);
  return {"", SQLITE_OK};
}

bool SaveDisk::StillAtItsName() const {
  return identity.has_value() && IdentityAt(databasePath) == identity;
}

void SaveDisk::Disconnect() {
  for (sqlite3_stmt** stmt : {&beginStmt, &commitStmt, &restartStmt, &writeStmt}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  sqlite3_close_v2(db);
  db = nullptr;
  identity.reset();
}

void SaveDisk::Abandon() {
  if (db != nullptr && walMode) {
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK)
      LogWarning("save store: the log of the lost ", databasePath.string(), " could not be emptied (",
                 ErrorText(db, rc), ")");
  }
  Disconnect();
}

ErrorOr<StoredRows> SaveDisk::LoadAll() {
  StoredRows rows;
  bool matches = false;
  bool fresh = false;
  int rc = CheckLayout(db, matches, fresh);
  if (rc == SQLITE_OK && fresh) return rows;
  sqlite3_stmt* stmt = nullptr;
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "SELECT file, key, tag, payload FROM kv", -1, &stmt, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    rows[ColumnString(stmt, 0)][ColumnString(stmt, 1)] = StoredValue{ColumnString(stmt, 2), ColumnString(stmt, 3)};
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE && rc != SQLITE_OK) return Error(ErrorText(db, rc));
  return rows;
}

std::optional<bool> SaveDisk::Empty() {
  std::string one;
  const int rc = FirstText(db, "SELECT 1 FROM kv LIMIT 1", one);
  if (rc == SQLITE_DONE) return true;
  if (rc == SQLITE_ROW) return false;
  return std::nullopt;
}

ErrorOr<void> SaveDisk::Commit(const StoredRows& rows) {
  std::string error;
  int rc = RunOnce(db, beginStmt, error);
  for (auto file = rows.begin(); rc == SQLITE_OK && file != rows.end(); ++file) {
    for (auto row = file->second.begin(); rc == SQLITE_OK && row != file->second.end(); ++row) {
      const StoredValue& value = row->second;
      rc = BindText(writeStmt, 1, file->first);
      if (rc == SQLITE_OK) rc = BindText(writeStmt, 2, row->first);
      if (rc == SQLITE_OK) rc = BindText(writeStmt, 3, value.typeTag);
      if (rc == SQLITE_OK)
        rc = sqlite3_bind_blob64(writeStmt, 4, NonNull(value.payload), value.payload.size(), SQLITE_STATIC);
      if (rc == SQLITE_OK) rc = RunOnce(db, writeStmt, error);
    }
  }
  if (rc == SQLITE_OK) rc = RunOnce(db, commitStmt, error);
  if (rc == SQLITE_OK) return {};
  if (error.empty()) error = ErrorText(db, rc);  // a bind that failed
  // sqlite ends the transaction by itself after some failures (SQLITE_FULL,
  // SQLITE_IOERR); a ROLLBACK then would only add an error.
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  if ((rc & 0xff) == SQLITE_FULL) ReleaseRoom();
  return Error(error);
}

void SaveDisk::Upkeep() {
  if (db == nullptr || !walMode) return;
  if (!walReserved) ReserveWal();
  if (checkpointDue) Checkpoint(AfterCheckpoint::RestartLog);
}

int SaveDisk::OnWalCommit(void* self, sqlite3*, const char*, int walFrames) {
  auto* disk = static_cast<SaveDisk*>(self);
  if (walFrames >= (disk->roomTaken ? kCheckpointFrames : kCheckpointFramesWithoutRoom)) disk->checkpointDue = true;
  if (walFrames >= kForcedCheckpointFrames) disk->Checkpoint(AfterCheckpoint::Nothing);
  return SQLITE_OK;
}

void SaveDisk::Checkpoint(AfterCheckpoint after) {
  // Cleared even when this one cannot finish: the next commit asks again, so
  // retries stay one per save instead of one per idle moment.
  checkpointDue = false;
  int logFrames = 0;
  int copiedFrames = 0;
  int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY)
    LogWarning("save store: checkpoint of ", databasePath.string(), " failed (", ErrorText(db, rc),
               "); the saves stay durable in its WAL");
  if (rc != SQLITE_OK || after != AfterCheckpoint::RestartLog || logFrames <= 0 || copiedFrames < logFrames) return;

  // The first commit after a complete checkpoint starts the WAL over, and
  // with synchronous=FULL it syncs the new WAL header before its own frame:
  // two flushes. Made here, that commit keeps the second flush off the next
  // save. A failure only leaves the restart to that save.
  std::string error;
  if (RunOnce(db, beginStmt, error) != SQLITE_OK) return;
  rc = RunOnce(db, restartStmt, error);
  if (rc == SQLITE_OK) rc = RunOnce(db, commitStmt, error);
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SaveDisk::ReserveWal() {
  walReserved = true;
  const std::optional<std::uintmax_t> free = freeSpace ? freeSpace(databasePath.parent_path()) : std::nullopt;
  if (!free || *free < kFreeBytesForRoom) return;  // tried again on the next connection

  // Holding the write lock, nobody appends frames meanwhile, and only bytes
  // past the end of the file are written, where no frame can be. A zeroed
  // tail reads as the end of the log to SQLite's recovery.
  std::string error;
  if (RunOnce(db, beginStmt, error) != SQLITE_OK) {
    walReserved = false;  // busy: a later idle moment
    return;
  }
  sqlite3_file* wal = nullptr;
  int rc = sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &wal);
  sqlite3_int64 size = 0;
  if (rc == SQLITE_OK && (wal == nullptr || wal->pMethods == nullptr)) rc = SQLITE_NOTFOUND;
  if (rc == SQLITE_OK) rc = wal->pMethods->xFileSize(wal, &size);
  if (rc == SQLITE_OK && size < kReservedWalBytes) {
    static const std::array<char, 64 * 1024> zeros{};
    for (sqlite3_int64 offset = size; rc == SQLITE_OK && offset < kReservedWalBytes;) {
      const int n = static_cast<int>(std::min<sqlite3_int64>(zeros.size(), kReservedWalBytes - offset));
      rc = wal->pMethods->xWrite(wal, zeros.data(), n, offset);
      offset += n;
    }
    if (rc == SQLITE_OK) rc = wal->pMethods->xSync(wal, SQLITE_SYNC_NORMAL);
    // Half a room is worth nothing on a disk that had none to spare.
    if (rc != SQLITE_OK) wal->pMethods->xTruncate(wal, size);
  }
  roomTaken = rc == SQLITE_OK;
  // Nothing in the database changed, so this cannot fail for want of room;
  // should it fail anyway, the transaction must not stay open.
  if (RunOnce(db, commitStmt, error) != SQLITE_OK && !sqlite3_get_autocommit(db))
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK)
    LogWarning("save store: could not make room for the WAL of ", databasePath.string(), " (",
               sqlite3_errstr(rc & 0xff), "); saves stay durable but may cost more");
}

void SaveDisk::ReleaseRoom() {
  if (db == nullptr || !walMode) return;
  // Moves what the WAL holds into the database and cuts the WAL to nothing;
  // the room is not taken again on this connection.
  walReserved = true;
  roomTaken = false;
  checkpointDue = false;
  sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

}  // namespace engine
