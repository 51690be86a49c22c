#include "engine/save/save_store.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// SQLite's own limit on a value; a larger one could never be committed, and
// holding it pending would only retry it forever.
constexpr std::size_t kMaxValueBytes = 1'000'000'000;
constexpr int kOpenBusyTimeoutMs = 500;
// A store that could not open, or a read-only save, is tried again this often.
constexpr auto kOpenRetry = std::chrono::seconds(1);
// A failed commit is tried again at once (a single failed sync heals on its
// retry), then after a back-off that doubles up to a second.
constexpr auto kFirstCommitBackoff = std::chrono::milliseconds(100);
constexpr auto kMaxCommitBackoff = std::chrono::seconds(1);
// How often idle frames look whether the database is still at its name: a
// stat costs more than the rest of an idle frame.
constexpr auto kIdleIdentityCheck = std::chrono::milliseconds(100);
// A wait for durability returns once this many attempts failed since it began.
constexpr std::uint64_t kAttemptsPerWait = 2;

std::string Where(std::string_view file, std::string_view key) {
  std::string out = "file \"";
  out.append(file);
  out += "\", key \"";
  out.append(key);
  out += '"';
  return out;
}

// Companion files move with the database: a -wal left behind would be
// replayed into the fresh database created at the same path.
constexpr std::array<const char*, 3> kDatabaseFiles{"", "-wal", "-shm"};

bool AnyExists(const std::string& base) {
  std::error_code ec;
  for (const char* suffix : kDatabaseFiles)
    if (fs::exists(fs::symlink_status(base + suffix, ec))) return true;
  return false;
}

ErrorOr<fs::path> MoveAside(const fs::path& database) {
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
    if (*suffix != '\0' && !fs::exists(fs::symlink_status(from, ec))) continue;
    fs::rename(from, aside + suffix, ec);
    if (ec) return Error("cannot rename " + from + ": " + ec.message());
  }
  return fs::path(aside);
}

// The save is the player's alone. A folder the store creates is 0700 whatever
// the umask; one that already exists (a --save-dir) is left as it is.
ErrorOr<void> CreatePrivateFolder(const fs::path& folder) {
  std::error_code ec;
  if (!fs::exists(folder, ec) && !ec) {
    fs::create_directories(folder, ec);
    if (!ec) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  if (ec) return Error("cannot create the save folder " + folder.string() + ": " + ec.message());
  return {};
}

// Later frames' values replace earlier ones: the result is the state after
// the last frame merged.
void MergeInto(StoredRows& into, StoredRows&& from) {
  for (auto& [file, rows] : from) {
    StoredFile& target = into[file];
    for (auto& [key, value] : rows) target.insert_or_assign(key, std::move(value));
  }
}

const StoredValue* Find(const StoredRows& rows, std::string_view file, std::string_view key) {
  auto f = rows.find(file);
  if (f == rows.end()) return nullptr;
  auto k = f->second.find(key);
  return k == f->second.end() ? nullptr : &k->second;
}

}  // namespace

SaveStore::SaveStore(SaveStoreOptions o) : options(std::move(o)), mode(options.commit) {}

std::unique_ptr<SaveStore> SaveStore::Open(const fs::path& folder, std::string_view dbName,
                                           SaveStoreOptions options) {
  std::unique_ptr<SaveStore> store(new SaveStore(std::move(options)));
  store->info.databasePath = folder / dbName;
  store->disk = std::make_unique<SaveDisk>(store->info.databasePath, store->options.freeSpace);
  const OpenOutcome outcome = store->OpenDisk(true);
  if (outcome == OpenOutcome::Unusable && !store->options.keepTrying) return nullptr;
  store->nextOpenTry = Clock::now() + kOpenRetry;
  if (store->mode == CommitMode::WriterThread) store->writer = std::thread([s = store.get()] { s->WriterLoop(); });
  return store;
}

SaveStore::OpenOutcome SaveStore::OpenDisk(bool first) {
  if (ErrorOr<void> folder = CreatePrivateFolder(info.databasePath.parent_path()); folder.IsError())
    return CannotOpen("save store: " + folder.ErrorText());
  ErrorOr<SaveDisk::ConnectResult> result = ConnectKeepingDamageAside(first);
  if (result.IsError()) return CannotOpen(result.ErrorText());
  if (result.Value() == SaveDisk::ConnectResult::Ready) return first ? LoadFirst() : AdoptLater();
  if (first) return LoadReadOnly();
  disk->Disconnect();
  return readOnly ? OpenOutcome::ReadOnly : OpenOutcome::Unusable;
}

// Said once per session: a store retried every second says nothing more
// until it opens.
SaveStore::OpenOutcome SaveStore::CannotOpen(const std::string& line) {
  if (!openFailureLogged) {
    const bool retried = options.keepTrying || LostFile();
    LogError(line, retried && !readOnly ? "; progress is not being kept, the save is tried again" : "");
    openFailureLogged = true;
  }
  if (!readOnly) SetProgress(ProgressState::NotOpen);
  return readOnly ? OpenOutcome::ReadOnly : OpenOutcome::Unusable;
}

ErrorOr<SaveDisk::ConnectResult> SaveStore::ConnectKeepingDamageAside(bool first) {
  const std::string path = info.databasePath.string();
  const int busyTimeoutMs = first ? kOpenBusyTimeoutMs : 0;
  const SaveDisk::Connection connection = disk->Connect(busyTimeoutMs);
  if (connection.result == SaveDisk::ConnectResult::Unusable)
    return Error("save store: cannot open " + path + " (" + connection.reason + ")");
  if (connection.result != SaveDisk::ConnectResult::Damaged) return connection.result;

  ErrorOr<fs::path> aside = MoveAside(info.databasePath);
  if (aside.IsError())
    return Error("save store: " + path + " is damaged (" + connection.reason + ") and could not be kept aside (" +
                 aside.ErrorText() + "); it is left as it is and no save store is open");
  LogError("save store: ", path, " is damaged (", connection.reason, "); kept it as ", aside.Value().string(),
           " and started a fresh database");
  // Info() is the game thread's to read; a later open on the writer only logs.
  if (first) info.movedAsideTo = aside.ReleaseValue();
  const SaveDisk::Connection fresh = disk->Connect(busyTimeoutMs);
  if (fresh.result != SaveDisk::ConnectResult::Ready)
    return Error("save store: cannot create a fresh database at " + path + " (" + fresh.reason + ")");
  return fresh.result;
}

SaveStore::OpenOutcome SaveStore::LoadFirst() {
  ErrorOr<StoredRows> rows = disk->LoadAll();
  if (rows.IsError()) {
    disk->Disconnect();
    return CannotOpen("save store: cannot read " + info.databasePath.string() + " (" + rows.ErrorText() + ")");
  }
  values = rows.ReleaseValue();
  written = values;
  return Connected();
}

SaveStore::OpenOutcome SaveStore::LoadReadOnly() {
  const std::string path = info.databasePath.string();
  ErrorOr<StoredRows> rows = disk->LoadAll();
  disk->Disconnect();
  if (rows.IsError()) return CannotOpen("save store: cannot read " + path + " (" + rows.ErrorText() + ")");
  values = rows.ReleaseValue();
  LogWarning("save store: ", path, " can be read but not written; the progress is played and not kept");
  written = values;
  readOnly = true;
  SetProgress(ProgressState::ReadOnly);
  return OpenOutcome::ReadOnly;
}

// A read-only session played on what it read; one that could not open
// played from nothing, and one whose database was lost holds the whole
// progress in `pending`: each may only fill an empty database.
SaveStore::OpenOutcome SaveStore::AdoptLater() {
  const std::string path = info.databasePath.string();
  const std::optional<bool> empty = readOnly ? std::optional<bool>(true) : disk->Empty();
  if (!empty) {
    disk->Disconnect();
    return CannotOpen("save store: cannot read " + path);
  }
  if (!*empty) {
    // Someone else's save appeared meanwhile (a second game that held the
    // lock, a save that could not be read, a file put in place of this one):
    // this session's progress never goes over one it did not read.
    LogError("save store: ", path, LostFile() ? " now" : " opened at last, but it",
             " holds a save this session did not read; it is left as it is and this session's progress is not kept");
    disk->Disconnect();
    givenUp = true;
    SetProgress(ProgressState::NotOpen);
    {
      std::lock_guard lock(mutex);
      unwritable = true;
    }
    settled.notify_all();
    return OpenOutcome::Unusable;
  }
  LogInfo("save store: ", path, " is open; the progress is kept from now on");
  return Connected();
}

SaveStore::OpenOutcome SaveStore::Connected() {
  connected = true;
  readOnly = false;
  {
    std::lock_guard lock(mutex);
    heldFile = disk->Identity();
  }
  // Progress waiting to be written is kept once its commit succeeds.
  if (pending.empty()) SetProgress(ProgressState::Kept);
  return OpenOutcome::Connected;
}

bool SaveStore::DatabaseLost() const {
  std::optional<FileIdentity> held;
  {
    std::lock_guard lock(mutex);
    held = heldFile;
  }
  return held && IdentityAt(info.databasePath) != held;
}

bool SaveStore::LostFile() const {
  std::lock_guard lock(mutex);
  return lostFile;
}

void SaveStore::ReplaceLostDatabase() {
  LogError("save store: ", info.databasePath.string(), " is no longer the database this game opened (its folder was "
           "removed, or another file was put at its name); the whole progress goes into a new database there");
  disk->Abandon();
  connected = false;
  // Everything the lost file held, with what had not reached it on top.
  MergeInto(written, std::move(pending));
  pending = std::move(written);
  written.clear();
  {
    std::lock_guard lock(mutex);
    heldFile.reset();
    lostFile = true;
  }
  openFailureLogged = false;
  nextOpenTry = Clock::now() + kOpenRetry;
  OpenDisk(false);
}

void SaveStore::SetProgress(ProgressState state) { progress.store(state); }

SaveStore::~SaveStore() {
  if (!frameWrites.empty())
    LogWarning("save store: closed inside a frame; its uncommitted writes are dropped");
  WaitDurable();
  if (writer.joinable()) {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    writer.join();
  }
  if (connected && durableFrames != handedFrames)
    LogError("save store: closed with saves that could not be committed; the progress since the last commit is lost");
}

WriteResult SaveStore::Write(std::string_view file, std::string_view key, std::string_view typeTag,
                             std::string_view payload) {
  if (inFrame && frameFailed) {
    LogError("save store: write refused (", Where(file, key),
             "): an earlier write in this frame failed and the frame was dropped");
    return WriteResult::Failed;
  }
  if (payload.size() > kMaxValueBytes) {
    LogError("save store: write refused (", Where(file, key), "): string or blob too big (", payload.size(),
             " bytes, the limit is ", kMaxValueBytes, ")");
    if (inFrame) {
      frameWrites.clear();
      frameFailed = true;
    }
    return WriteResult::Failed;
  }
  frameWrites[std::string(file)].insert_or_assign(std::string(key),
                                                  StoredValue{std::string(typeTag), std::string(payload)});
  if (inFrame) return WriteResult::Queued;
  // A write outside a frame is a frame of its own, durable when it returns.
  inFrame = true;
  CommitFrame();
  return WaitDurable() ? WriteResult::Written : WriteResult::Failed;
}

std::optional<StoredValue> SaveStore::Read(std::string_view file, std::string_view key) const {
  if (const StoredValue* v = Find(frameWrites, file, key)) return *v;
  if (const StoredValue* v = Find(values, file, key)) return *v;
  return std::nullopt;
}

bool SaveStore::KeyExists(std::string_view file, std::string_view key) const {
  return Find(frameWrites, file, key) != nullptr || Find(values, file, key) != nullptr;
}

bool SaveStore::FileExists(std::string_view file) const {
  auto has = [&](const StoredRows& rows) {
    auto f = rows.find(file);
    return f != rows.end() && !f->second.empty();
  };
  return has(frameWrites) || has(values);
}

void SaveStore::BeginFrame() { inFrame = true; }

bool SaveStore::CommitFrame() {
  if (!inFrame) return true;
  inFrame = false;
  if (frameFailed) {
    frameFailed = false;
    LogError("save store: frame not committed: one of its writes was refused, so the whole frame was dropped");
    return false;
  }
  if (frameWrites.empty()) return true;
  StoredRows frame = std::move(frameWrites);
  frameWrites.clear();
  StoredRows copy = frame;
  MergeInto(values, std::move(frame));
  HandOver(std::move(copy));
  if (mode == CommitMode::WriterThread) return true;
  DiskStep(false);
  std::lock_guard lock(mutex);
  return AllDurableLocked();
}

void SaveStore::HandOver(StoredRows rows) {
  {
    std::lock_guard lock(mutex);
    MergeInto(handed, std::move(rows));
    ++handedFrames;
  }
  wake.notify_all();
}

void SaveStore::Idle() {
  if (inFrame) return;
  if (mode == CommitMode::Inline) {
    DiskStep(true);
    return;
  }
  // A still screen runs idle frames all the time: the writer is woken only
  // when it has upkeep to do, or the database was taken from under it.
  if (!idleWanted.load()) {
    const auto now = Clock::now();
    if (now < nextIdleCheck) return;
    nextIdleCheck = now + kIdleIdentityCheck;
    if (!DatabaseLost()) return;
  }
  {
    std::lock_guard lock(mutex);
    idleDue = true;
  }
  wake.notify_all();
}

bool SaveStore::WaitDurable() {
  // Kept means kept at the database's name, not in a file nobody finds again.
  if (DatabaseLost()) ForcedStep();
  const bool result = WaitDurableFrames();
  if (mode == CommitMode::WriterThread) {
    // An idle checkpoint restarts the WAL after copying it into the database:
    // durable all along, but a reader copying the files meanwhile would take
    // the database from before and the log from after.
    std::unique_lock lock(mutex);
    settled.wait(lock, [&] { return (!stepping && !idleDue) || stopping; });
  }
  return result;
}

bool SaveStore::WaitDurableFrames() {
  auto durable = [&] {
    std::lock_guard lock(mutex);
    return AllDurableLocked();
  };
  for (std::uint64_t attempt = 0; attempt < kAttemptsPerWait; ++attempt) {
    if (durable()) return true;
    {
      std::lock_guard lock(mutex);
      if (unwritable) return false;
    }
    const ProgressState before = progress.load();
    // A read-only save heals on its own schedule; a store that could not
    // open, or a failed commit, is tried again now, whatever its back-off.
    if (before == ProgressState::ReadOnly) return false;
    ForcedStep();
    if (durable()) return true;
    if (progress.load() == ProgressState::NotOpen || progress.load() == ProgressState::ReadOnly) return false;
  }
  return durable();
}

void SaveStore::ForcedStep() {
  if (mode == CommitMode::Inline) {
    nextCommitTry = nextOpenTry = Clock::now();
    DiskStep(false);
    return;
  }
  std::unique_lock lock(mutex);
  const std::uint64_t request = ++forcedRequested;
  wake.notify_all();
  settled.wait(lock, [&] { return forcedDone >= request || stopping; });
}

bool SaveStore::AllDurable() const {
  std::lock_guard lock(mutex);
  return AllDurableLocked();
}

void SaveStore::WriterLoop() {
  std::unique_lock lock(mutex);
  for (;;) {
    if (stopping) return;
    const auto now = Clock::now();
    const bool forced = forcedRequested > forcedDone;
    const bool retryWaiting = connected ? !pending.empty() : (options.keepTrying || lostFile) && !givenUp;
    const Clock::time_point retryAt = connected ? nextCommitTry : nextOpenTry;
    const bool retryDue = retryWaiting && now >= retryAt;
    const bool handedReady = !handed.empty() && (!connected || pending.empty() || retryDue);
    if (forced || handedReady || retryDue || idleDue) {
      const bool idle = idleDue;
      const std::uint64_t serving = forcedRequested;
      idleDue = false;
      if (forced) nextCommitTry = nextOpenTry = now;
      stepping = true;
      lock.unlock();
      DiskStep(idle);
      lock.lock();
      stepping = false;
      if (forced) forcedDone = serving;
      settled.notify_all();
      continue;
    }
    if (retryWaiting)
      wake.wait_until(lock, retryAt);
    else
      wake.wait(lock);
  }
}

void SaveStore::DiskStep(bool idle) {
  // Inline, every idle frame is a step of its own; the writer's idle steps
  // are spaced by Idle() already.
  const bool everyIdleFrame = idle && mode == CommitMode::Inline;
  if (connected && (!everyIdleFrame || Clock::now() >= nextIdentityCheck)) {
    nextIdentityCheck = Clock::now() + kIdleIdentityCheck;
    if (!disk->StillAtItsName()) ReplaceLostDatabase();
  }
  const auto now = Clock::now();
  const bool retryOpen = options.keepTrying || LostFile();
  if (!connected && retryOpen && !givenUp && now >= nextOpenTry) {
    nextOpenTry = now + kOpenRetry;
    OpenDisk(false);
  }
  {
    std::lock_guard lock(mutex);
    const bool take = !handed.empty() && (!connected || pending.empty() || now >= nextCommitTry);
    if (take) {
      MergeInto(pending, std::move(handed));
      handed.clear();
      pendingFrames = handedFrames;
    }
  }
  // Not connected, `pending` gathers the whole session for the moment the
  // database opens.
  if (connected) {
    if (!pending.empty() && now >= nextCommitTry)
      CommitPending();
    else if (idle && pending.empty())
      disk->Upkeep();
  }
  idleWanted = connected ? !pending.empty() || disk->UpkeepDue() : retryOpen && !givenUp;
}

bool SaveStore::CommitPending() {
  const ErrorOr<void> committed = disk->Commit(pending);
  if (!committed.IsError()) {
    MergeInto(written, std::move(pending));
    pending.clear();
    if (failingLogged) LogInfo("save store: saving works again; the progress is kept");
    failingLogged = false;
    failureStreak = 0;
    SetProgress(ProgressState::Kept);
    std::lock_guard lock(mutex);
    durableFrames = pendingFrames;
    lostFile = false;
    return true;
  }
  if (!failingLogged)
    LogError("save store: saving is failing (", committed.ErrorText(),
             "); the game plays on and the save is tried again");
  failingLogged = true;
  SetProgress(ProgressState::Failing);
  // The first retry comes at once, then the back-off doubles.
  ++failureStreak;
  Clock::duration backoff = Clock::duration::zero();
  if (failureStreak > 1) {
    backoff = kFirstCommitBackoff;
    for (int n = 2; n < failureStreak && backoff < kMaxCommitBackoff; ++n) backoff *= 2;
    backoff = std::min<Clock::duration>(backoff, kMaxCommitBackoff);
  }
  nextCommitTry = Clock::now() + backoff;
  return false;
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
