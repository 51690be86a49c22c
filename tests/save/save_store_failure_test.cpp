#include <sys/mman.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/save/save_store.h"
#include "tests/support/fault_vfs.h"
#include "save_test_support.h"

namespace {

using testing_support::DiskCall;

using engine::SaveStore;
using engine::WriteResult;

std::optional<std::string> Payload(const SaveStore& store, std::string_view file, std::string_view key) {
  auto value = store.Read(file, key);
  if (!value) return std::nullopt;
  return value->payload;
}

bool Mentions(const savetest::LogRecord& line, std::initializer_list<std::string_view> words) {
  for (std::string_view word : words)
    if (line.text.find(word) == std::string::npos) return false;
  return true;
}

class SaveStoreDiskTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(store, nullptr); }
  bool Reopen() {
    store.reset();
    store = SaveStore::Open(dir.Path());
    return store != nullptr;
  }

  testing_support::FaultVfs vfs;  // before the store, which must do its I/O through it
  savetest::TempDir dir;
  std::unique_ptr<SaveStore> store = SaveStore::Open(dir.Path());
};

TEST_F(SaveStoreDiskTest, WrittenMeansSyncedWhileQueuedWritesWaitForTheCommit) {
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
  EXPECT_EQ(vfs.Calls(DiskCall::Lock), 0);
}

TEST_F(SaveStoreDiskTest, AWriteOnAFullDiskFailsWithOneLineAndTheNextOneSucceeds) {
  ASSERT_EQ(store->Write("slot1", "door", "string", "shut"), WriteResult::Written);
  ASSERT_EQ(store->Write("slot1", "lamp", "string", "on"), WriteResult::Written);

  vfs.SetDiskFull(true);
  {
    savetest::LogCapture log;
    EXPECT_EQ(store->Write("slot1", "door", "string", "open"), WriteResult::Failed);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(Mentions(log.lines[0], {"write", "slot1", "door", "full"})) << log.lines[0].text;
  }
  EXPECT_EQ(Payload(*store, "slot1", "door"), "shut");

  vfs.SetDiskFull(false);
  EXPECT_EQ(store->Write("slot1", "door", "string", "open"), WriteResult::Written);
  ASSERT_TRUE(Reopen());
  EXPECT_EQ(Payload(*store, "slot1", "door"), "open");
  EXPECT_EQ(Payload(*store, "slot1", "lamp"), "on");
}

TEST_F(SaveStoreDiskTest, AFailedCommitRollsTheWholeFrameBack) {
  ASSERT_EQ(store->Write("slot1", "door", "string", "shut"), WriteResult::Written);
  store->BeginFrame();
  ASSERT_EQ(store->Write("slot1", "door", "string", "open"), WriteResult::Queued);
  ASSERT_EQ(store->Write("slot1", "key", "bool", "1"), WriteResult::Queued);

  vfs.SetDiskFull(true);
  {
    savetest::LogCapture log;
    EXPECT_FALSE(store->CommitFrame());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(Mentions(log.lines[0], {"commit", "full"})) << log.lines[0].text;
  }
  EXPECT_FALSE(store->InFrame());
  EXPECT_EQ(Payload(*store, "slot1", "door"), "shut");
  EXPECT_FALSE(store->KeyExists("slot1", "key"));

  vfs.SetDiskFull(false);
  store->BeginFrame();
  EXPECT_EQ(store->Write("slot1", "lamp", "string", "on"), WriteResult::Queued);
  EXPECT_TRUE(store->CommitFrame());
  ASSERT_TRUE(Reopen());
  EXPECT_EQ(Payload(*store, "slot1", "door"), "shut");
  EXPECT_FALSE(store->KeyExists("slot1", "key"));
  EXPECT_EQ(Payload(*store, "slot1", "lamp"), "on");
}

// A payload larger than sqlite's page cache is spilled to the disk before the
// commit, so on a full disk the write itself fails inside the frame.
TEST_F(SaveStoreDiskTest, AFailedWriteInsideAFrameFailsTheWholeFrame) {
  ASSERT_EQ(store->Write("slot1", "door", "string", "shut"), WriteResult::Written);
  store->BeginFrame();
  ASSERT_EQ(store->Write("slot1", "door", "string", "open"), WriteResult::Queued);

  savetest::LogCapture log;
  vfs.SetDiskFull(true);
  EXPECT_EQ(store->Write("slot1", "photo", "blob", std::string(8 << 20, 'p')), WriteResult::Failed);
  vfs.SetDiskFull(false);
  // Committing the rest would save half a frame.
  EXPECT_EQ(store->Write("slot1", "lamp", "string", "on"), WriteResult::Failed);
  EXPECT_FALSE(store->CommitFrame());

  ASSERT_EQ(log.lines.size(), 3u);
  EXPECT_TRUE(Mentions(log.lines[0], {"write", "photo", "full"})) << log.lines[0].text;
  EXPECT_TRUE(Mentions(log.lines[1], {"lamp"})) << log.lines[1].text;
  EXPECT_TRUE(Mentions(log.lines[2], {"frame"})) << log.lines[2].text;
  EXPECT_EQ(Payload(*store, "slot1", "door"), "shut");
  EXPECT_FALSE(store->KeyExists("slot1", "photo"));
  EXPECT_FALSE(store->KeyExists("slot1", "lamp"));

  store->BeginFrame();
  EXPECT_EQ(store->Write("slot1", "lamp", "string", "on"), WriteResult::Queued);
  EXPECT_TRUE(store->CommitFrame());
  ASSERT_TRUE(Reopen());
  EXPECT_EQ(Payload(*store, "slot1", "door"), "shut");
  EXPECT_EQ(Payload(*store, "slot1", "lamp"), "on");
}

// Address space for a payload just over sqlite's 1e9-byte value limit; the
// pages are never touched, so it costs no memory.
class UntouchedBytes {
 public:
  explicit UntouchedBytes(std::size_t size)
      : size(size), data(mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)) {}
  ~UntouchedBytes() {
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
  EXPECT_EQ(Payload(*store, "slot1", "door"), "shut");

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
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) files.push_back(entry.path().filename());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"moonbay.db", "moonbay.db-wal"}));

  EXPECT_EQ(store->Write("slot1", "lamp", "string", "on"), WriteResult::Written);
  store.reset();
  auto again = SaveStore::Open(dir.Path());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Payload(*again, "slot1", "door"), "open");
  EXPECT_EQ(Payload(*again, "slot1", "lamp"), "on");
}

}  // namespace
