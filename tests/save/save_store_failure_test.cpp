/*
 * Checks what the store reports, and what its files hold, when the disk is full, a value is too
 * large or the folder is already in use. Most tests go through a fixture whose FaultVfs counts
 * disk calls and can refuse writes. They compare three views: the result of the call, a read from
 * the open store, and a read from a copy of the files or after reopening. Writes refused by a full
 * disk stay pending and land later, while an oversized value makes its frame roll back.
 */
#include <sys/mman.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/save/save_store.h"
#include "tests/support/fault_vfs.h"
#include "tests/support/store_copy.h"
#include "save_test_support.h"

namespace {

using testing_support::DiskCall;

using engine::SaveStore;
using engine::WriteResult;

// Drops the type tag, and keeps a missing key (nullopt) apart from an empty payload.
std::optional<std::string> Payload(const SaveStore& store, std::string_view file, std::string_view key) {
  auto value = store.Read(file, key);
  if (!value) return std::nullopt;
  return value->payload;
}

// True only when the line contains all the words, in any order; case matters.
bool Mentions(const savetest::LogRecord& line, std::initializer_list<std::string_view> words) {
  for (std::string_view word : words)
    if (line.text.find(word) == std::string::npos) return false;
  return true;
}

class SaveStoreDiskTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(store, nullptr); }
  bool Reopen() {
    // The old store must close first: a second store on a folder in use does not open.
    store.reset();
    store = SaveStore::Open(dir.Path());
    return store != nullptr;
  }
  // What the database's files hold now, beside the open store.
  std::optional<std::string> OnDisk(std::string_view key) {
    // Reads a copy in another folder, because the open store keeps its own folder locked. A copy
    // that does not open gives nullopt, just as a missing key does, so tests also expect real
    // values through this helper.
    auto copy = testing_support::OpenCopyOfStore(dir.Path(), scratch.Path());
    return copy ? Payload(*copy, "slot1", key) : std::nullopt;
  }

  // Members are destroyed in reverse order, so the store closes while its folder and this VFS
  // still exist.
  testing_support::FaultVfs vfs;  // before the store, which must do its I/O through it
  savetest::TempDir dir;
  savetest::TempDir scratch;
  std::unique_ptr<SaveStore> store = SaveStore::Open(dir.Path());
};

TEST_F(SaveStoreDiskTest, WrittenMeansSyncedWhileQueuedWritesWaitForTheCommit) {
  // Forgets the calls made while the store was opened, so the sync counted below belongs to the
  // write.
  vfs.ResetCalls();
  ASSERT_EQ(store->Write("slot1", "door", "string", "open"), WriteResult::Written);
  EXPECT_GE(vfs.Calls(DiskCall::Sync), 1);

  store->BeginFrame();
  vfs.ResetCalls();
  ASSERT_EQ(store->Write("slot1", "a", "int", "1"), WriteResult::Queued);
  ASSERT_EQ(store->Write("slot1", "b", "int", "2"), WriteResult::Queued);
  EXPECT_EQ(vfs.Calls(DiskCall::Write), 0);
  EXPECT_EQ(vfs.Calls(DiskCall::Sync), 0);
  ASSERT_TRUE(store->CommitFrame());
  // The count was zero just before the commit, so this sync is the commit's own.
  EXPECT_GE(vfs.Calls(DiskCall::Sync), 1);
}

TEST_F(SaveStoreDiskTest, AFrameWithoutWritesNeverTouchesTheDisk) {
  vfs.ResetCalls();
  for (int i = 0; i < 3; ++i) {
    store->BeginFrame();
    EXPECT_TRUE(store->CommitFrame());
  }
  EXPECT_EQ(vfs.Calls(DiskCall::Write), 0);
  EXPECT_EQ(vfs.Calls(DiskCall::Sync), 0);
  // No lock call either: an empty frame must not even start a transaction on the file.
  EXPECT_EQ(vfs.Calls(DiskCall::Lock), 0);
}

TEST_F(SaveStoreDiskTest, AWriteOnAFullDiskFailsWithOneLineStaysPendingAndLandsWithTheNextOne) {
  ASSERT_EQ(store->Write("slot1", "door", "string", "shut"), WriteResult::Written);
  ASSERT_EQ(store->Write("slot1", "lamp", "string", "on"), WriteResult::Written);

  vfs.SetDiskFull(true);
  {
    savetest::LogCapture log;
    EXPECT_EQ(store->Write("slot1", "door", "string", "open"), WriteResult::Failed);
    // The second failure adds no log line; the count below stays at one for both writes.
    EXPECT_EQ(store->Write("slot1", "key", "string", "found"), WriteResult::Failed);
    ASSERT_EQ(log.lines.size(), 1u) << "said once while it lasts";
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(Mentions(log.lines[0], {"saving is failing", "full"})) << log.lines[0].text;
  }
  EXPECT_EQ(store->Progress(), engine::ProgressState::Failing);
  EXPECT_EQ(Payload(*store, "slot1", "door"), "open") << "reads see what was written";
  // The open store already answers "open" while the files still hold "shut", so a read does not
  // prove that a value is durable.
  EXPECT_EQ(OnDisk("door"), "shut");

  vfs.SetDiskFull(false);
  // Only lamp is written here, yet door and key must be on disk after the reopen: the first write
  // that succeeds carries the pending ones with it.
  EXPECT_EQ(store->Write("slot1", "lamp", "string", "off"), WriteResult::Written);
  EXPECT_EQ(store->Progress(), engine::ProgressState::Kept);
  ASSERT_TRUE(Reopen());
  EXPECT_EQ(Payload(*store, "slot1", "door"), "open");
  EXPECT_EQ(Payload(*store, "slot1", "key"), "found");
  EXPECT_EQ(Payload(*store, "slot1", "lamp"), "off");
}

// A frame whose commit fails is never dropped, and the frames after it never
// reach the disk without it: they wait and commit with it, whole and in order.
TEST_F(SaveStoreDiskTest, AFailedCommitStaysPendingAndTheNextFramesLandWithIt) {
  ASSERT_EQ(store->Write("slot1", "door", "string", "shut"), WriteResult::Written);
  vfs.SetDiskFull(true);
  store->BeginFrame();
  ASSERT_EQ(store->Write("slot1", "door", "string", "open"), WriteResult::Queued);
  // The payload is 8,388,608 bytes; its size is compared again after the reopen, to show that the
  // large value landed whole.
  ASSERT_EQ(store->Write("slot1", "photo", "blob", std::string(8 << 20, 'p')), WriteResult::Queued);
  {
    savetest::LogCapture log;
    EXPECT_FALSE(store->CommitFrame());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(Mentions(log.lines[0], {"saving is failing", "full"})) << log.lines[0].text;
  }
  // A failed commit still ends the frame, so the game can begin the next one as usual.
  EXPECT_FALSE(store->InFrame());
  EXPECT_EQ(Payload(*store, "slot1", "door"), "open");
  EXPECT_TRUE(store->KeyExists("slot1", "photo"));

  store->BeginFrame();
  ASSERT_EQ(store->Write("slot1", "lamp", "string", "on"), WriteResult::Queued);
  EXPECT_FALSE(store->CommitFrame()) << "committed with the failed frame, and failing with it";
  EXPECT_EQ(OnDisk("lamp"), std::nullopt) << "no later frame without the earlier one";
  EXPECT_EQ(OnDisk("door"), "shut");

  vfs.SetDiskFull(false);
  store->BeginFrame();
  ASSERT_EQ(store->Write("slot1", "door", "string", "ajar"), WriteResult::Queued);
  // The result is left unchecked here; WaitDurable gives the verdict on whether everything pending
  // has reached the disk.
  store->CommitFrame();
  EXPECT_TRUE(store->WaitDurable());
  ASSERT_TRUE(Reopen());
  // Door was written as "open" in the failed frame and as "ajar" in the last one. Replaying them
  // in order leaves "ajar"; the reverse order would leave "open".
  EXPECT_EQ(Payload(*store, "slot1", "door"), "ajar");
  EXPECT_EQ(Payload(*store, "slot1", "photo")->size(), std::size_t{8 << 20});
  EXPECT_EQ(Payload(*store, "slot1", "lamp"), "on");
}

// Address space for a payload just over sqlite's 1e9-byte value limit; the
// pages are never touched, so it costs no memory.
class UntouchedBytes {
 public:
  explicit UntouchedBytes(std::size_t size)
      : size(size), data(mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)) {}
  ~UntouchedBytes() {
    // mmap reports failure as MAP_FAILED and not as null, and such a value must not be passed to
    // munmap.
    if (data != MAP_FAILED) munmap(data, size);
  }
  bool Valid() const { return data != MAP_FAILED; }
  std::string_view View() const { return {static_cast<const char*>(data), size}; }

 private:
  std::size_t size;
  void* data;
};

// Unlike SQLITE_FULL, a rejected statement (SQLITE_TOOBIG) leaves sqlite's
// transaction open; the frame must still end up rolled back as a whole.
TEST_F(SaveStoreDiskTest, AValueOverSqlitesLimitFailsAndRollsItsFrameBack) {
  // One byte over the limit of 1,000,000,000.
  UntouchedBytes huge(1'000'000'001);
  ASSERT_TRUE(huge.Valid());
  ASSERT_EQ(store->Write("slot1", "door", "string", "shut"), WriteResult::Written);
  {
    savetest::LogCapture log;
    EXPECT_EQ(store->Write("slot1", "photo", "blob", huge.View()), WriteResult::Failed);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(Mentions(log.lines[0], {"photo", "too big"})) << log.lines[0].text;
  }

  store->BeginFrame();
  ASSERT_EQ(store->Write("slot1", "door", "string", "open"), WriteResult::Queued);
  EXPECT_EQ(store->Write("slot1", "photo", "blob", huge.View()), WriteResult::Failed);
  EXPECT_FALSE(store->CommitFrame());
  // The door write was accepted as Queued, but it shared the frame with the rejected value, so
  // "open" is gone even from the open store's reads. A full disk would have kept it pending.
  EXPECT_EQ(Payload(*store, "slot1", "door"), "shut");

  // A transaction left open by the rejected statement would show up here; the next frame has to
  // queue and commit normally.
  store->BeginFrame();
  EXPECT_EQ(store->Write("slot1", "lamp", "string", "on"), WriteResult::Queued);
  EXPECT_TRUE(store->CommitFrame());
  ASSERT_TRUE(Reopen());
  EXPECT_EQ(Payload(*store, "slot1", "door"), "shut");
  EXPECT_EQ(Payload(*store, "slot1", "lamp"), "on");
}

// One game owns its save: while a store is open, a second one on the same
// folder (another process; here a second connection) does not open, says so
// in one line and moves nothing aside, and the first one saves on.
TEST(SaveStoreLockTest, ASecondStoreOnAFolderInUseDoesNotOpenAndTheFirstSavesOn) {
  savetest::TempDir dir;
  auto store = SaveStore::Open(dir.Path());
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(store->Write("slot1", "door", "string", "open"), WriteResult::Written);
  {
    savetest::LogCapture log;
    EXPECT_EQ(SaveStore::Open(dir.Path()), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(Mentions(log.lines[0], {"moonbay.db", "locked"})) << log.lines[0].text;
  }
  // Directory iteration has no fixed order, hence the sort. The exact list also shows that the
  // refused open left no moonbay.db.damaged- file behind.
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) files.push_back(entry.path().filename());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"moonbay.db", "moonbay.db-wal"}));

  EXPECT_EQ(store->Write("slot1", "lamp", "string", "on"), WriteResult::Written);
  // Closing releases the folder, so the same Open call that gave nullptr above now succeeds.
  store.reset();
  auto again = SaveStore::Open(dir.Path());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Payload(*again, "slot1", "door"), "open");
  EXPECT_EQ(Payload(*again, "slot1", "lamp"), "on");
}

}  // namespace
