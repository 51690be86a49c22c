/*
 * Writes bytes durably in three ways whose costs can be compared: overwriting a file in place,
 * replacing a whole file through a rename, and committing an SQLite transaction. The two file
 * writers share one write loop and one errno-based failure path. Constructors do the setup, and a
 * write call returns normally only once its last sync or COMMIT has succeeded.
 */
#include "bench/durable_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace bench {
namespace {

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

// pwrite may take fewer bytes than asked, so the loop drops what was written and moves on: 10
// bytes at offset 32, with 4 taken, leave 6 for offset 36.
void WriteAll(int fd, std::string_view bytes, off_t offset, const std::string& what) {
  while (!bytes.empty()) {
    const ssize_t n = pwrite(fd, bytes.data(), bytes.size(), offset);
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as a failure too, since a loop that makes no progress would never end.
    if (n <= 0) Fail(what);
    bytes.remove_prefix(static_cast<std::size_t>(n));
    offset += n;
  }
}

}  // namespace

BareFile::BareFile(const std::filesystem::path& path, std::size_t size) {
  fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("open " + path.string());
  // Allocated and synced up front, so every measured write is an overwrite in
  // place that changes no file metadata.
  WriteAll(fd, std::string(size, '\0'), 0, "fill " + path.string());
  if (fsync(fd) != 0) Fail("fsync " + path.string());
}

BareFile::~BareFile() {
  if (fd >= 0) close(fd);
}

// Pieces of 24 and 4096 bytes at offset 32 start at 32 and 56. Staying within the constructor's
// size keeps the file from growing, which would add metadata to the sync.
void BareFile::Write(std::initializer_list<std::string_view> pieces, long offset) {
  for (std::string_view piece : pieces) {
    WriteAll(fd, piece, offset, "pwrite");
    offset += static_cast<long>(piece.size());
  }
  if (fdatasync(fd) != 0) Fail("fdatasync");
}

// The path needs a folder part: for a bare file name parent_path() is empty and this open fails.
JsonFileWriter::JsonFileWriter(std::filesystem::path f) : file(std::move(f)) {
  folderFd = open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) Fail("open folder " + file.parent_path().string());
}

JsonFileWriter::~JsonFileWriter() {
  if (folderFd >= 0) close(folderFd);
}

void JsonFileWriter::Write(std::string_view text) {
  const std::string temp = file.string() + ".tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("open " + temp);
  WriteAll(fd, text, 0, "write " + temp);
  // Must come before the rename, or a power loss could leave the real name on a file whose bytes
  // never reached the disk.
  if (fsync(fd) != 0) Fail("fsync " + temp);
  close(fd);
  if (rename(temp.c_str(), file.c_str()) != 0) Fail("rename " + temp);
  if (fsync(folderFd) != 0) Fail("fsync folder");
}

PlainSqlite::PlainSqlite(const std::filesystem::path& path, const char* journalMode) {
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("sqlite open " + path.string());
  Exec((std::string("PRAGMA journal_mode=") + journalMode).c_str());
  Exec("PRAGMA synchronous=FULL");
  Exec("CREATE TABLE IF NOT EXISTS kv(file TEXT NOT NULL, key TEXT NOT NULL, tag TEXT NOT NULL, "
       "payload BLOB NOT NULL, PRIMARY KEY(file, key)) WITHOUT ROWID");
  if (sqlite3_prepare_v2(db,
                         "INSERT INTO kv(file, key, tag, payload) VALUES('progress', ?1, 'list<int>', ?2) "
                         "ON CONFLICT(file, key) DO UPDATE SET tag = excluded.tag, payload = excluded.payload",
                         -1, &upsert, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string("sqlite prepare: ") + sqlite3_errmsg(db));
}

PlainSqlite::~PlainSqlite() {
  // Finalized first, because sqlite3_close refuses to close a connection that still has prepared
  // statements.
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}

void PlainSqlite::Exec(const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string(sql) + ": " + sqlite3_errmsg(db));
}

void PlainSqlite::CommitFrame(const Writes& writes) {
  Exec("BEGIN IMMEDIATE");
  for (const auto& [key, payload] : writes) {
    // SQLITE_STATIC makes SQLite keep the pointer without copying, which holds because each step
    // runs while `writes` is still alive.
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_blob(upsert, 2, payload.data(), static_cast<int>(payload.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(upsert);
    sqlite3_reset(upsert);
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string("sqlite write: ") + sqlite3_errmsg(db));
  }
  Exec("COMMIT");
}

}  // namespace bench
