#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A value as stored: the tag names the C++ type it was saved with, the payload
// is its encoding (see save_codec.h).
struct StoredValue {
  std::string typeTag;
  std::string payload;
};

enum class WriteResult { Written, Queued, Failed };

// The key-value save store on one SQLite database. A save "file" is a namespace
// column, never a path. Every write is durable when it is reported Written:
// WAL with synchronous=FULL. Writes made between BeginFrame and CommitFrame are
// one transaction; writes outside a frame commit at once. Checkpoints run in
// Idle, not on a commit (unless the WAL grows very long without an idle frame).
class SaveStore {
 public:
  struct OpenInfo {
    std::filesystem::path databasePath;
    std::optional<std::filesystem::path> movedAsideTo;  // set when a damaged database was kept aside
  };

  // Opens (or creates) folder/dbName. A file that is not a database, fails its
  // integrity check or holds another layout is renamed aside (never deleted)
  // with one log line, and a fresh one is created. A database that merely
  // cannot be opened now (locked, no permission, I/O error) is left as it is:
  // null is returned with one log line and the game plays without saving.
  // An open store holds its database locked until it is destroyed, so that
  // is what a second store on the same folder meets.
  static std::unique_ptr<SaveStore> Open(const std::filesystem::path& folder,
                                         std::string_view dbName = "moonbay.db");
  ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  // Written: durable now. Queued: inside a frame, durable at CommitFrame.
  // Failed: logged, nothing changed in the store.
  WriteResult Write(std::string_view file, std::string_view key, std::string_view typeTag,
                    std::string_view payload);
  std::optional<StoredValue> Read(std::string_view file, std::string_view key) const;
  bool KeyExists(std::string_view file, std::string_view key) const;
  bool FileExists(std::string_view file) const;

  void BeginFrame();
  // Commits what the frame wrote; false (and one log line) when the commit
  // failed, in which case the frame's writes are rolled back as a whole.
  bool CommitFrame();
  bool InFrame() const { return inFrame; }
  bool FrameHasWrites() const { return frameHasWrites; }

  // Upkeep kept away from the frames that save: call it at the end of a frame
  // that wrote nothing. It checkpoints the WAL once enough has gathered in it,
  // and once per connection makes room for the WAL ahead of its commits. It
  // never changes what is saved nor how durable it is; a failure costs only
  // speed and is logged.
  void Idle();

  const OpenInfo& Info() const { return info; }

 private:
  SaveStore() = default;
  enum class ConnectResult { Ready, Damaged, Unusable };
  ConnectResult Connect(std::string& reason);
  void Disconnect();
  // Returns the frame's transaction to nothing-written; keeps the frame open.
  void RollBackFrame();
  static int OnWalCommit(void* self, sqlite3* db, const char* schema, int walFrames);
  void ReserveWal();
  enum class AfterCheckpoint { Nothing, RestartLog };
  void Checkpoint(AfterCheckpoint after);

  sqlite3* db = nullptr;
  sqlite3_stmt* beginStmt = nullptr;
  sqlite3_stmt* commitStmt = nullptr;
  sqlite3_stmt* restartStmt = nullptr;
  sqlite3_stmt* writeStmt = nullptr;
  sqlite3_stmt* readStmt = nullptr;
  sqlite3_stmt* keyExistsStmt = nullptr;
  sqlite3_stmt* fileExistsStmt = nullptr;
  OpenInfo info;
  bool inFrame = false;
  bool frameHasWrites = false;
  // A write in this frame failed: the frame was rolled back and nothing more
  // from it may be committed, or the save would hold half a frame.
  bool frameFailed = false;
  bool walMode = false;
  bool walReserved = false;
  bool checkpointDue = false;
};

// The per-user save folder: MOONBAY_SAVE_DIR when set and not empty, else
// $XDG_DATA_HOME/moonbay (empty counts as unset), else ~/.local/share/moonbay.
std::filesystem::path DefaultSaveFolder();

}  // namespace engine
