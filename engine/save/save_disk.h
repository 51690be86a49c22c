#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <sys/types.h>

#include "engine/core/error_or.h"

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

// Which file a name stands for: another file put at the name, or the name
// gone, gives another identity (or none).
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};
// The file at `path` itself, a symbolic link not followed; nothing when no
// file is there.
std::optional<FileIdentity> IdentityAt(const std::filesystem::path& path);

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
    Unusable,  // cannot be opened now (locked, no permission, I/O error, a symlink or hard link)
  };

  SaveDisk(std::filesystem::path databasePath, FreeSpaceProbe freeSpace);
  ~SaveDisk();
  SaveDisk(const SaveDisk&) = delete;
  SaveDisk& operator=(const SaveDisk&) = delete;

  struct Connection {
    ConnectResult result;
    std::string reason;  // why it is Damaged or Unusable
  };
  // `busyTimeoutMs` is how long the open waits for a lock held briefly by
  // someone else (the WAL's recovery after a crash).
  Connection Connect(int busyTimeoutMs);
  void Disconnect();
  // Disconnects from a database that is no longer at its name. Its WAL is
  // first moved into it, wherever the file lives now: SQLite does not do that
  // when it closes a moved file, and the log left at the name would be
  // replayed into whatever database is made there next.
  void Abandon();
  bool Connected() const { return db != nullptr; }
  // The file this connection writes, while it is open for writing.
  std::optional<FileIdentity> Identity() const { return identity; }
  // Whether the database's name still leads to the file this connection
  // writes: false once the folder was removed or another file was put at
  // the name, when every commit would go into a file nobody finds again.
  bool StillAtItsName() const;

  // Every row of the database, or why it cannot be read.
  ErrorOr<StoredRows> LoadAll();
  // Whether the database holds no row at all (a new save); nothing when it
  // cannot be read.
  std::optional<bool> Empty();

  // Writes every row in one transaction and makes it durable; on failure
  // nothing of it is in the database (sqlite rolls it back) and the error
  // says why. A commit that failed for want of room on the disk gives the
  // WAL's reserved room back (ReleaseRoom).
  ErrorOr<void> Commit(const StoredRows& rows);

  // Upkeep for a moment when no commit waits: makes room for the WAL ahead of
  // its commits while the disk has plenty of space, and checkpoints the WAL
  // once enough has gathered in it. Never changes what is saved.
  void Upkeep();
  // Whether Upkeep has something to do.
  bool UpkeepDue() const { return db != nullptr && walMode && (!walReserved || checkpointDue); }
  // Gives the WAL's reserved room back to a disk that ran out of space.
  void ReleaseRoom();

 private:
  // A step of Connect: its name, for the reason, and sqlite's result code.
  struct SqlStep {
    const char* name;
    int rc;
    bool Ok() const { return rc == 0; }
  };
  enum class ReadOnlyForm { Plain, Immutable };
  SqlStep Open(int busyTimeoutMs);
  SqlStep Configure(int busyTimeoutMs);
  SqlStep ReopenReadOnly(ReadOnlyForm form, int busyTimeoutMs);
  SqlStep QuickCheck(std::string& verdict, int busyTimeoutMs);
  SqlStep StartWriting();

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
  std::optional<FileIdentity> identity;
  bool writable = false;  // the connection was opened for writing
  bool walMode = false;
  bool walReserved = false;  // the room was asked for on this connection
  bool roomTaken = false;    // and the WAL has it
  bool checkpointDue = false;
};

}  // namespace engine
