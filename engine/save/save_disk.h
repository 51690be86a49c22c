#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A value as stored: the tag names the C++ type it was saved with, the payload
// is its encoding (see save_codec.h).
struct StoredValue {
  std::string typeTag;
  std::string payload;
};

// Rows by save file, then key; looked up by string_view without copying.
using StoredFile = std::map<std::string, StoredValue, std::less<>>;
using StoredRows = std::map<std::string, StoredFile, std::less<>>;

// Free bytes on the file system holding a path; nullopt when unknown.
using FreeSpaceProbe = std::function<std::optional<std::uintmax_t>(const std::filesystem::path&)>;
std::optional<std::uintmax_t> FreeSpaceOf(const std::filesystem::path& path);

// The save store's one SQLite connection: opening and checking the database,
// reading it whole, committing a set of rows as one durable transaction (WAL
// with synchronous=FULL), and the upkeep that keeps commits cheap. It is used
// by one thread at a time: the store's writer, or the game's thread when the
// store commits inline.
class SaveDisk {
 public:
  enum class ConnectResult {
    Ready,     // open for reading and writing
    ReadOnly,  // the rows can be read (LoadAll), nothing can be written
    Damaged,   // the bytes are not a save store: to be kept aside
    Unusable,  // cannot be opened now (locked, no permission, I/O error, a symlink)
  };

  SaveDisk(std::filesystem::path databasePath, FreeSpaceProbe freeSpace);
  ~SaveDisk();
  SaveDisk(const SaveDisk&) = delete;
  SaveDisk& operator=(const SaveDisk&) = delete;

  // `busyTimeoutMs` is how long the open waits for a lock held briefly by
  // someone else (the WAL's recovery after a crash).
  ConnectResult Connect(std::string& reason, int busyTimeoutMs);
  void Disconnect();
  bool Connected() const { return db != nullptr; }

  // Every row of the database; false with the reason when it cannot be read.
  bool LoadAll(StoredRows& rows, std::string& error);
  // Whether the database holds no row at all (a new save); nothing when it
  // cannot be read.
  std::optional<bool> Empty();

  // Writes every row in one transaction and makes it durable; on failure
  // nothing of it is in the database (sqlite rolls it back) and `error` says
  // why. `full` is set when it failed for want of room on the disk.
  bool Commit(const StoredRows& rows, std::string& error, bool& full);

  // Upkeep for a moment when no commit waits: makes room for the WAL ahead of
  // its commits while the disk has plenty of space, and checkpoints the WAL
  // once enough has gathered in it. Never changes what is saved.
  void Upkeep();
  // Whether Upkeep has something to do.
  bool UpkeepDue() const { return db != nullptr && walMode && (!walReserved || checkpointDue); }
  // Gives the WAL's reserved room back to a disk that ran out of space.
  void ReleaseRoom();

 private:
  static int OnWalCommit(void* self, sqlite3* db, const char* schema, int walFrames);
  void ReserveWal();
  enum class AfterCheckpoint { Nothing, RestartLog };
  void Checkpoint(AfterCheckpoint after);

  std::filesystem::path databasePath;
  FreeSpaceProbe freeSpace;
  sqlite3* db = nullptr;
  sqlite3_stmt* beginStmt = nullptr;
  sqlite3_stmt* commitStmt = nullptr;
  sqlite3_stmt* restartStmt = nullptr;
  sqlite3_stmt* writeStmt = nullptr;
  bool walMode = false;
  bool walReserved = false;  // the room was asked for on this connection
  bool roomTaken = false;    // and the WAL has it
  bool checkpointDue = false;
};

}  // namespace engine
