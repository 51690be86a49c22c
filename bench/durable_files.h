#pragma once
#include <sqlite3.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bench {

// The floor every durable write is held against: the bytes written in place
// over an existing file, then fdatasync. Nothing cheaper survives a power loss.
class BareFile {
 public:
  explicit BareFile(const std::filesystem::path& path, std::size_t size = 64 * 1024);
  ~BareFile();
  BareFile(const BareFile&) = delete;
  BareFile& operator=(const BareFile&) = delete;
  void Write(std::string_view bytes) { Write({bytes}, 0); }
  // One pwrite per piece, back to back from `offset`, then one fdatasync.
  void Write(std::initializer_list<std::string_view> pieces, long offset);

 private:
  int fd = -1;
};

// What a developer picks without a database: the whole save file as JSON,
// written to a temporary file, synced, renamed over the old one, and the
// folder synced so the rename itself survives a power loss.
class JsonFileWriter {
 public:
  explicit JsonFileWriter(std::filesystem::path file);
  ~JsonFileWriter();
  JsonFileWriter(const JsonFileWriter&) = delete;
  JsonFileWriter& operator=(const JsonFileWriter&) = delete;
  void Write(std::string_view text);

 private:
  std::filesystem::path file;
  int folderFd = -1;
};

// A bare SQLite connection with the save store's table and upsert, in a
// journal mode of choice and synchronous=FULL, with SQLite's own defaults for
// everything else (the automatic checkpoint among them).
class PlainSqlite {
 public:
  using Writes = std::vector<std::pair<std::string, std::string>>;  // key, payload
  PlainSqlite(const std::filesystem::path& path, const char* journalMode);
  ~PlainSqlite();
  PlainSqlite(const PlainSqlite&) = delete;
  PlainSqlite& operator=(const PlainSqlite&) = delete;
  // One transaction, as one frame of the game commits.
  void CommitFrame(const Writes& writes);

 private:
  void Exec(const char* sql);
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
};

}  // namespace bench
