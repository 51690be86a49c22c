#include "engine/save/save_store.h"

#include <sqlite3.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <system_error>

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

// Only these mean the bytes themselves are bad. Anything else (no permission,
// locked by another process, I/O error) says nothing about the file's content,
// and moving a healthy save aside for it would hide the player's progress.
bool MeansDamaged(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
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

std::string Where(std::string_view file, std::string_view key) {
  std::string out = "file \"";
  out.append(file);
  out += "\", key \"";
  out.append(key);
  out += '"';
  return out;
}

// After most failures sqlite3_errmsg describes them, but a few early
// rejections (a bind over 2 GiB) leave an older message in place.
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

int StepLookup(sqlite3_stmt* stmt, std::string_view file, std::string_view key) {
  int rc = BindText(stmt, 1, file);
  if (rc == SQLITE_OK) rc = BindText(stmt, 2, key);
  return rc == SQLITE_OK ? sqlite3_step(stmt) : rc;
}

// A commit appends its frames to the WAL, and fdatasync after an append must
// also make the file's new size durable: on ext4 that is a journal commit, a
// second device flush, which doubles the cost of a save. A commit that
// overwrites WAL bytes already on the disk costs what a bare pwrite+fdatasync
// costs. So the WAL gets its room ahead of the commits, written as zeros
// (fallocate would not do: ext4 marks such blocks unwritten, and the first
// write into one is a metadata change again), and is checkpointed on idle
// frames before it outgrows that room; the commit after a checkpoint starts it
// over from the beginning. The room is kept: no journal_size_limit, so nothing
// cuts the WAL back.
constexpr sqlite3_int64 kReservedWalBytes = 512 * 1024;
constexpr int kPageBytes = 2048;
// A small part of the room, at a page or two per commit.
constexpr int kCheckpointFrames = 32;
// A game that never leaves a frame without writes still gets its WAL
// checkpointed, on the commit path as SQLite itself would.
constexpr int kForcedCheckpointFrames = 1000;

// Companion files move with the database: a -wal left behind would be
// replayed into the fresh database created at the same path.
constexpr std::array<const char*, 3> kDatabaseFiles{"", "-wal", "-shm"};

bool AnyExists(const std::string& base) {
  std::error_code ec;
  for (const char* suffix : kDatabaseFiles)
    if (fs::exists(base + suffix, ec)) return true;
  return false;
}

std::optional<fs::path> MoveAside(const fs::path& database, std::string& error) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

  const std::string stem = database.string() + ".damaged-" + stamp;
  std::string aside = stem;
  for (int n = 2; AnyExists(aside); ++n) aside = stem + "-" + std::to_string(n);

  for (const char* suffix : kDatabaseFiles) {
    const std::string from = database.string() + suffix;
    std::error_code ec;
    if (*suffix != '\0' && !fs::exists(from, ec)) continue;
    fs::rename(from, aside + suffix, ec);
    if (ec) {
      error = "cannot rename " + from + ": " + ec.message();
      return std::nullopt;
    }
  }
  return fs::path(aside);
}

// The save is the player's alone. A folder the store creates is 0700 whatever
// the umask; one that already exists (a --save-dir) is left as it is.
void CreatePrivateFolder(const fs::path& folder, std::error_code& ec) {
  if (fs::exists(folder, ec) || ec) return;
  fs::create_directories(folder, ec);
  if (!ec) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
}

// sqlite would create the database as 0644 less the umask, and it gives the
// -wal and -shm the database's mode: creating the file first makes all three 0600.
void CreatePrivateFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return;  // it exists, or sqlite's own open reports why not
  ::fchmod(fd, 0600);
  ::close(fd);
}

}  // namespace

constexpr int kOpenBusyTimeoutMs = 500;

SaveStore::ConnectResult SaveStore::Connect(std::string& reason) {
  const std::string path = info.databasePath.string();
  CreatePrivateFile(path);
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);

  auto fail = [&](std::string_view step, int code) {
    reason = std::string(step) + ": " + (db ? ErrorText(db, code) : std::string(sqlite3_errstr(code)));
    Disconnect();
    return MeansDamaged(code) ? ConnectResult::Damaged : ConnectResult::Unusable;
  };
  auto damaged = [&](std::string text) {
    reason = OneLine(std::move(text));
    Disconnect();
    return ConnectResult::Damaged;
  };
  if (rc != SQLITE_OK) return fail("open", rc);
  // After a crash the first connection rebuilds the WAL index under a brief
  // lock; a reader starting at that moment must not make this open give up
  // and the whole session play without saving. Only the open waits: the
  // frames' writes keep failing at once rather than stalling a frame.
  sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);

  // Until the file has passed its checks, closing must not checkpoint: that
  // would write the -wal into a damaged file before it is kept aside.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // One game owns its save: the connection keeps its file locks from the
  // first read to the close, and the WAL index lives in its own memory, not
  // in a -shm file shared with other processes. Each frame's commit then
  // takes no locks and touches no shared index, which is about a fifth of
  // its cost beside the disk's own flush. Must come before the first read,
  // which is what takes the lock. A second game on the same folder finds it
  // locked and plays without saving (see Open).
  rc = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail("locking mode", rc);
  // A commit appends a 24-byte frame header and a page to the WAL, end to
  // end. With 4 KiB pages every frame straddles two blocks of the disk; with
  // 2 KiB pages every other one fits in one, and the flag list's row (the
  // largest the game saves often) still fits in a page. Only a new database
  // takes it; an existing one keeps the page size it was made with.
  rc = sqlite3_exec(db, ("PRAGMA page_size=" + std::to_string(kPageBytes)).c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail("page size", rc);

  // One problem is enough to decide, and keeps the log line short.
  std::string verdict;
  rc = FirstText(db, "PRAGMA quick_check(1)", verdict);
  if (rc != SQLITE_ROW) return fail("integrity check", rc);
  if (verdict != "ok") return damaged("integrity check failed: " + verdict);

  // Checked before anything is changed: a file that turns out not to be ours
  // must be kept aside exactly as it was. No kv table yet means a new database.
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('kv') ORDER BY cid",
                          -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return fail("schema check", rc);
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
  if (rc != SQLITE_DONE) return fail("schema check", rc);
  if (columns != 0 && (!shapeMatches || columns != kColumns.size()))
    return damaged("table kv does not have the save store's layout");

  std::string mode;
  rc = FirstText(db, "PRAGMA journal_mode=WAL", mode);
  if (rc != SQLITE_ROW) return fail("journal mode", rc);
  if (mode != "wal")
    LogWarning("save store: ", path, " runs in journal mode '", mode,
               "' instead of WAL; saves stay durable but each costs more syncs");

  walMode = mode == "wal";
  walReserved = false;
  checkpointDue = false;

  // Rewriting user_version with its own value changes nothing in the
  // database, yet commits a frame: what starts the WAL over after an idle
  // checkpoint (see Checkpoint).
  std::string userVersion;
  rc = FirstText(db, "PRAGMA user_version", userVersion);
  if (rc != SQLITE_ROW) return fail("user version", rc);
  const std::string restartSql = "PRAGMA user_version=" + userVersion;

  rc = sqlite3_exec(db, "PRAGMA synchronous=FULL; PRAGMA journal_size_limit=-1", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail("synchronous mode", rc);
  // Takes the place of SQLite's automatic checkpoint, which would run inside
  // whichever commit crossed its threshold: on a tap.
  sqlite3_wal_hook(db, &SaveStore::OnWalCommit, this);
  rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail("create table", rc);

  // Prepared once, BEGIN and COMMIT included: a frame that saves parses
  // nothing.
  const std::array<std::pair<sqlite3_stmt**, const char*>, 7> statements{{
      {&beginStmt, "BEGIN IMMEDIATE"},
      {&commitStmt, "COMMIT"},
      {&restartStmt, restartSql.c_str()},
      {&writeStmt,
       "INSERT INTO kv(file, key, tag, payload) VALUES(?1, ?2, ?3, ?4) "
       "ON CONFLICT(file, key) DO UPDATE SET tag = excluded.tag, payload = excluded.payload"},
      {&readStmt, "SELECT tag, payload FROM kv WHERE file = ?1 AND key = ?2"},
      {&keyExistsStmt, "SELECT 1 FROM kv WHERE file = ?1 AND key = ?2"},
      {&fileExistsStmt, "SELECT 1 FROM kv WHERE file = ?1 LIMIT 1"},
  }};
  for (const auto& [target, sql] : statements) {
    rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, target, nullptr);
    if (rc != SQLITE_OK) return fail("prepare statements", rc);
  }

  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_busy_timeout(db, 0);
  return ConnectResult::Ready;
}

void SaveStore::Disconnect() {
  for (sqlite3_stmt** stmt :
       {&beginStmt, &commitStmt, &restartStmt, &writeStmt, &readStmt, &keyExistsStmt, &fileExistsStmt}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  sqlite3_close_v2(db);
  db = nullptr;
}

std::unique_ptr<SaveStore> SaveStore::Open(const fs::path& folder, std::string_view dbName) {
  std::error_code ec;
  CreatePrivateFolder(folder, ec);
  if (ec) {
    LogError("save store: cannot create the save folder ", folder.string(), ": ", ec.message());
    return nullptr;
  }

  std::unique_ptr<SaveStore> store(new SaveStore());
  store->info.databasePath = folder / dbName;
  const std::string path = store->info.databasePath.string();

  std::string reason;
  ConnectResult result = store->Connect(reason);
  if (result == ConnectResult::Ready) return store;
  if (result == ConnectResult::Unusable) {
    LogError("save store: cannot open ", path, " (", reason, ")");
    return nullptr;
  }

  std::string moveError;
  std::optional<fs::path> aside = MoveAside(store->info.databasePath, moveError);
  if (!aside) {
    LogError("save store: ", path, " is damaged (", reason, ") and could not be kept aside (", moveError,
             "); it is left as it is and no save store is open");
    return nullptr;
  }
  LogError("save store: ", path, " is damaged (", reason, "); kept it as ", aside->string(),
           " and started a fresh database");
  store->info.movedAsideTo = std::move(aside);

  result = store->Connect(reason);
  if (result != ConnectResult::Ready) {
    LogError("save store: cannot create a fresh database at ", path, " (", reason, ")");
    return nullptr;
  }
  return store;
}

SaveStore::~SaveStore() {
  if (frameHasWrites)
    LogWarning("save store: closed inside a frame; its uncommitted writes are dropped");
  Disconnect();
}

WriteResult SaveStore::Write(std::string_view file, std::string_view key, std::string_view typeTag,
                             std::string_view payload) {
  if (inFrame && frameFailed) {
    LogError("save store: write refused (", Where(file, key),
             "): an earlier write in this frame failed and the frame was rolled back");
    return WriteResult::Failed;
  }
  if (inFrame && !frameHasWrites) {
    std::string error;
    if (RunOnce(db, beginStmt, error) != SQLITE_OK) {
      LogError("save store: cannot start the frame's transaction (", Where(file, key), "): ", error);
      frameFailed = true;
      return WriteResult::Failed;
    }
    frameHasWrites = true;
  }

  int rc = BindText(writeStmt, 1, file);
  if (rc == SQLITE_OK) rc = BindText(writeStmt, 2, key);
  if (rc == SQLITE_OK) rc = BindText(writeStmt, 3, typeTag);
  if (rc == SQLITE_OK) rc = sqlite3_bind_blob64(writeStmt, 4, NonNull(payload), payload.size(), SQLITE_STATIC);
  if (rc == SQLITE_OK) rc = sqlite3_step(writeStmt);
  const std::string message = rc == SQLITE_DONE ? std::string() : ErrorText(db, rc);
  sqlite3_reset(writeStmt);

  if (rc != SQLITE_DONE) {
    LogError("save store: write failed (", Where(file, key), "): ", message);
    if (inFrame) {
      RollBackFrame();
      frameFailed = true;
    }
    return WriteResult::Failed;
  }
  return inFrame ? WriteResult::Queued : WriteResult::Written;
}

std::optional<StoredValue> SaveStore::Read(std::string_view file, std::string_view key) const {
  std::optional<StoredValue> value;
  const int rc = StepLookup(readStmt, file, key);
  if (rc == SQLITE_ROW)
    value = StoredValue{ColumnString(readStmt, 0), ColumnString(readStmt, 1)};
  else if (rc != SQLITE_DONE)
    LogError("save store: read failed (", Where(file, key), "): ", ErrorText(db, rc));
  sqlite3_reset(readStmt);
  return value;
}

bool SaveStore::KeyExists(std::string_view file, std::string_view key) const {
  const int rc = StepLookup(keyExistsStmt, file, key);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    LogError("save store: key lookup failed (", Where(file, key), "): ", ErrorText(db, rc));
  sqlite3_reset(keyExistsStmt);
  return rc == SQLITE_ROW;
}

bool SaveStore::FileExists(std::string_view file) const {
  int rc = BindText(fileExistsStmt, 1, file);
  if (rc == SQLITE_OK) rc = sqlite3_step(fileExistsStmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    LogError("save store: file lookup failed (file \"", file, "\"): ", ErrorText(db, rc));
  sqlite3_reset(fileExistsStmt);
  return rc == SQLITE_ROW;
}

void SaveStore::BeginFrame() { inFrame = true; }

bool SaveStore::CommitFrame() {
  if (!inFrame) return true;
  inFrame = false;
  if (frameFailed) {
    frameFailed = false;
    LogError("save store: frame not committed: one of its writes failed, so the whole frame was rolled back");
    return false;
  }
  if (!frameHasWrites) return true;
  frameHasWrites = false;
  std::string error;
  if (RunOnce(db, commitStmt, error) != SQLITE_OK) {
    LogError("save store: frame commit failed, its writes are rolled back: ", error);
    RollBackFrame();
    return false;
  }
  return true;
}

void SaveStore::Idle() {
  if (db == nullptr || inFrame || !walMode) return;
  if (!walReserved) ReserveWal();
  if (checkpointDue) Checkpoint(AfterCheckpoint::RestartLog);
}

int SaveStore::OnWalCommit(void* self, sqlite3*, const char*, int walFrames) {
  auto* store = static_cast<SaveStore*>(self);
  if (walFrames >= kCheckpointFrames) store->checkpointDue = true;
  if (walFrames >= kForcedCheckpointFrames) store->Checkpoint(AfterCheckpoint::Nothing);
  return SQLITE_OK;
}

void SaveStore::Checkpoint(AfterCheckpoint after) {
  // Cleared even when this one cannot finish (another connection still reads
  // an older snapshot): the next commit asks again, so retries stay one per
  // save instead of one per frame.
  checkpointDue = false;
  int logFrames = 0;
  int copiedFrames = 0;
  int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY)
    LogWarning("save store: checkpoint of ", info.databasePath.string(), " failed (", ErrorText(db, rc),
               "); the saves stay durable in its WAL");
  if (rc != SQLITE_OK || after != AfterCheckpoint::RestartLog || logFrames <= 0 || copiedFrames < logFrames) return;

  // The first commit after a complete checkpoint starts the WAL over, and
  // with synchronous=FULL it syncs the new WAL header before its own frame:
  // two flushes. Made here, that commit keeps the second flush off the next
  // tap. A failure only leaves the restart to that tap.
  std::string error;
  if (RunOnce(db, beginStmt, error) != SQLITE_OK) return;
  rc = RunOnce(db, restartStmt, error);
  if (rc == SQLITE_OK) rc = RunOnce(db, commitStmt, error);
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SaveStore::ReserveWal() {
  // Holding the write lock, nobody appends frames meanwhile, and only bytes
  // past the end of the file are written, where no frame can be. A zeroed
  // tail reads as the end of the log to SQLite's recovery.
  std::string error;
  if (RunOnce(db, beginStmt, error) != SQLITE_OK) return;  // busy: a later idle frame
  walReserved = true;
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
  }
  // Nothing in the database changed, so this cannot fail for want of room;
  // should it fail anyway, the transaction must not stay open.
  if (RunOnce(db, commitStmt, error) != SQLITE_OK && !sqlite3_get_autocommit(db))
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK)
    LogWarning("save store: could not make room for the WAL of ", info.databasePath.string(), " (",
               sqlite3_errstr(rc), "); saves stay durable but may cost more");
}

void SaveStore::RollBackFrame() {
  frameHasWrites = false;
  // sqlite ends the transaction by itself after some failures (SQLITE_FULL,
  // SQLITE_IOERR); a ROLLBACK then would only add an error.
  if (sqlite3_get_autocommit(db)) return;
  if (sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK)
    LogError("save store: rolling back the frame failed: ", sqlite3_errmsg(db));
}

fs::path DefaultSaveFolder() {
  auto nonEmpty = [](const char* name) -> const char* {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
  };
  if (const char* explicitDir = nonEmpty("MOONBAY_SAVE_DIR")) return fs::path(explicitDir);
  if (const char* dataHome = nonEmpty("XDG_DATA_HOME")) return fs::path(dataHome) / "moonbay";
  const char* home = nonEmpty("HOME");
  if (home == nullptr) {
    // Services and some sandboxes start without HOME; the account still has one.
    const passwd* account = getpwuid(getuid());
    if (account != nullptr && account->pw_dir != nullptr) home = account->pw_dir;
  }
  return (home != nullptr ? fs::path(home) : fs::path()) / ".local" / "share" / "moonbay";
}

}  // namespace engine
