#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/save/save_disk.h"

namespace engine {

enum class WriteResult { Written, Queued, Failed };

// Who commits the frames' writes to the disk.
enum class CommitMode {
  // The thread that ends the frame, before CommitFrame returns. For builds
  // without threads (the browser build) and for tests that count disk calls.
  Inline,
  // A writer thread that owns the connection: a frame is drawn without
  // waiting for the disk, and several frames may commit together.
  WriterThread,
};

// Whether the player's progress is reaching the disk, for the notice the
// front end shows while it is not.
enum class ProgressState {
  Kept,      // saves reach the disk
  NotOpen,   // no database could be opened (or it was made by someone else meanwhile)
  ReadOnly,  // the save was read and is played, but cannot be written
  Failing,   // the last commit failed; it is being tried again
};

struct SaveStoreOptions {
  CommitMode commit = CommitMode::Inline;
  // A database that cannot be opened now still gives a store: it keeps what
  // the game saves in memory and tries the database again about once a
  // second; once open, an empty database receives the whole session. Without
  // it Open answers null, as a store that cannot be used.
  bool keepTrying = false;
  // Free bytes on the save's disk (statvfs by default); decides whether the
  // WAL may take its reserved room.
  FreeSpaceProbe freeSpace = FreeSpaceOf;
};

// The key-value save store on one SQLite database. A save "file" is a
// namespace column, never a path.
//
// Every value is held in memory as well: reads never touch the disk and see
// every write made so far, whether or not it has reached the disk. Writes made
// between BeginFrame and CommitFrame are one transaction; a write outside a
// frame is a frame of its own and is durable (or failed) when Write returns.
// A frame's transaction is committed whole and in order (WAL with
// synchronous=FULL), inline or by the writer thread (CommitMode). A commit
// that fails stays pending and is committed again, with the frames after it
// in the same transaction, until it succeeds: the database always holds the
// state after some frame, never part of one and never a later frame without
// the earlier ones. After a kill the frames still in flight are what is lost.
class SaveStore {
 public:
  struct OpenInfo {
    std::filesystem::path databasePath;
    std::optional<std::filesystem::path> movedAsideTo;  // set when a damaged database was kept aside
  };

  // Opens (or creates) folder/dbName and reads it. A file that is not a
  // database, fails its integrity check or holds another layout is renamed
  // aside (never deleted) with one log line, and a fresh one is created. A
  // database that merely cannot be opened now (locked, no permission, I/O
  // error) is left as it is, with one log line: null is returned, or with
  // keepTrying a store that tries again. A symbolic link at the database's
  // name or a companion's (-wal, -shm, -journal) is never followed, and a file
  // there with a second hard link never written: either counts as a database
  // that cannot be opened, and the file elsewhere is left untouched. A
  // database that can be read but not written is read and played read-only.
  // Once open, a store that finds another file (or none) at the database's
  // name, as when the folder was removed, writes the whole progress into a
  // new database there: checked before every commit, on idle frames (every
  // tenth of a second) and before WaitDurable reports progress kept.
  // An open store holds its database locked until it is destroyed, so that
  // is what a second store on the same folder meets.
  static std::unique_ptr<SaveStore> Open(const std::filesystem::path& folder,
                                         std::string_view dbName = "moonbay.db", SaveStoreOptions options = {});
  // Waits for the last commit (WaitDurable) and stops the writer.
  ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  // Queued: inside a frame, committed after CommitFrame. Written: a write
  // outside a frame that is durable now. Failed: rejected (a value over the
  // size limit; inside a frame the whole frame is then dropped), or a write
  // outside a frame whose commit failed, which stays pending.
  WriteResult Write(std::string_view file, std::string_view key, std::string_view typeTag,
                    std::string_view payload);
  std::optional<StoredValue> Read(std::string_view file, std::string_view key) const;
  bool KeyExists(std::string_view file, std::string_view key) const;
  bool FileExists(std::string_view file) const;

  void BeginFrame();
  // Ends the frame: its writes are handed to the writer, or committed inline.
  // False when the frame was dropped (one of its writes was rejected), or an
  // inline commit failed and stays pending.
  bool CommitFrame();
  bool InFrame() const { return inFrame; }
  bool FrameHasWrites() const { return !frameWrites.empty() || frameFailed; }

  // A frame that wrote nothing has ended: a moment for upkeep (retrying a
  // failed commit or open after its back-off, checkpoints, the WAL's room),
  // done by the writer thread or, inline, here. Never changes what is saved.
  void Idle();

  // Blocks until every frame handed over so far is durable, trying a failed
  // commit (or open) again at once; or until it cannot be now: no database
  // opens, the save is read-only, or two attempts failed in a row. True
  // when durable. It also returns only once the writer is quiet (no idle
  // checkpoint under way or due), so the files stand still until the next
  // frame hands something over. The headless protocol answers a command only after it; the
  // program's shutdown (window closed, SIGTERM, SIGINT) waits here for the
  // last commit before it exits.
  bool WaitDurable();

  // Whether every frame handed over so far is on the disk (nothing in flight).
  bool AllDurable() const;
  // The store's own state, or, while that is Kept, the backing's (below).
  ProgressState Progress() const {
    const ProgressState own = progress.load();
    return own == ProgressState::Kept ? backing.load() : own;
  }
  // Where the folder is itself only a copy (a page's folder in memory, which
  // the page stores in the browser's storage): whether what reaches the folder
  // reaches the storage behind it too.
  void SetBackingProgress(ProgressState state) { backing.store(state); }
  bool ProgressKept() const { return Progress() == ProgressState::Kept; }
  CommitMode Mode() const { return mode; }
  const OpenInfo& Info() const { return info; }

 private:
  using Clock = std::chrono::steady_clock;
  explicit SaveStore(SaveStoreOptions options);

  // The result of a first or later open; true once the database is connected.
  enum class OpenOutcome { Connected, ReadOnly, Unusable };
  OpenOutcome OpenDisk(bool first);
  OpenOutcome CannotOpen(const std::string& line);
  // Connects, Ready or ReadOnly; a damaged database is kept aside and a fresh
  // one made in its place. The error is the log line of why it cannot open.
  ErrorOr<SaveDisk::ConnectResult> ConnectKeepingDamageAside(bool first);
  // What a connected database gives: the first open reads it, a later one
  // (after a failed open, or a lost database) adopts it only when empty.
  OpenOutcome LoadFirst();
  OpenOutcome LoadReadOnly();
  OpenOutcome AdoptLater();
  OpenOutcome Connected();
  // Whether the database's name no longer leads to the file the store
  // writes (a stat; any thread).
  bool DatabaseLost() const;
  // The disk side's answer to a lost database: the whole progress is written
  // into a new database at the name, or the store is not open.
  void ReplaceLostDatabase();
  bool LostFile() const;
  bool AllDurableLocked() const { return durableFrames == handedFrames && !lostFile; }
  // Commits what is pending (taken under the lock); the writer's and the
  // inline mode's one step.
  bool CommitPending();
  // One round of disk work: a due open, the pending commit, upkeep.
  void DiskStep(bool idle);
  void WriterLoop();
  // One disk step now, on the writer (waiting for it) or inline.
  bool WaitDurableFrames();  // WaitDurable without waiting for the writer to be quiet
  void ForcedStep();
  void SetProgress(ProgressState state);
  void HandOver(StoredRows rows);

  SaveStoreOptions options;
  CommitMode mode;
  OpenInfo info;
  std::unique_ptr<SaveDisk> disk;

  // The game's thread only: every value as the game last wrote it, and the
  // current frame's writes on top.
  StoredRows values;
  StoredRows frameWrites;
  bool inFrame = false;
  Clock::time_point nextIdleCheck;  // when Idle next looks for a lost database
  // A write in this frame was rejected: nothing more from it may be
  // committed, or the save would hold half a frame.
  bool frameFailed = false;

  // Shared with the writer, under `mutex`.
  mutable std::mutex mutex;
  std::condition_variable wake;     // the writer's: work, idle, stop
  std::condition_variable settled;  // WaitDurable's: a step it asked for is done, the writer quiet
  StoredRows handed;                // frames handed over, merged in order
  std::uint64_t handedFrames = 0;   // frames handed over so far
  std::uint64_t durableFrames = 0;  // of those, the ones on the disk
  // WaitDurable's requests for a step now, whatever the back-off, and the
  // last one served.
  std::uint64_t forcedRequested = 0;
  std::uint64_t forcedDone = 0;
  bool idleDue = false;
  bool stepping = false;  // the writer is at the disk, outside the lock
  bool stopping = false;
  // Set once the database cannot be written this session and its pending
  // writes would be lost anyway: waits return at once.
  bool unwritable = false;
  // The file the disk side writes, for the game thread's check.
  std::optional<FileIdentity> heldFile;
  // The database was lost; until the whole progress is in a new one nothing
  // counts as durable.
  bool lostFile = false;

  // The disk side (writer thread, or the game's thread inline).
  StoredRows written;               // what the database holds: read at the open, then committed
  StoredRows pending;               // taken from `handed`, not yet committed
  std::uint64_t pendingFrames = 0;  // handedFrames when it was taken
  bool connected = false;
  bool readOnly = false;
  bool givenUp = false;             // the database was made by someone else meanwhile
  Clock::time_point nextOpenTry;
  Clock::time_point nextCommitTry;
  Clock::time_point nextIdentityCheck;  // when an inline idle step next looks at the database's name
  int failureStreak = 0;            // commits failed in a row
  bool failingLogged = false;
  bool openFailureLogged = false;

  std::atomic<ProgressState> progress{ProgressState::Kept};
  std::atomic<ProgressState> backing{ProgressState::Kept};
  // Whether an idle frame gives the disk side anything to do.
  std::atomic<bool> idleWanted{true};
  std::thread writer;
};

// The per-user save folder: MOONBAY_SAVE_DIR when set and not empty, else
// $XDG_DATA_HOME/moonbay (empty counts as unset), else ~/.local/share/moonbay.
std::filesystem::path DefaultSaveFolder();

}  // namespace engine
