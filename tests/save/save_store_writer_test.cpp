// The writer thread: frames are handed over and drawn without waiting for the
// disk, and reach it whole and in order.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/save/save_store.h"
#include "save_test_support.h"
#include "tests/support/fault_vfs.h"
#include "tests/support/store_copy.h"

namespace {

using engine::CommitMode;
using engine::SaveStore;
using engine::WriteResult;
using testing_support::DiskCall;
using testing_support::FaultVfs;

const engine::SaveStoreOptions kThreaded{.commit = CommitMode::WriterThread};

std::optional<std::string> Payload(const SaveStore& store, std::string_view key) {
  auto value = store.Read("slot1", key);
  if (!value) return std::nullopt;
  return value->payload;
}

class SaveStoreWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(store, nullptr); }

  void Frame(std::initializer_list<std::pair<const char*, std::string>> writes) {
    store->BeginFrame();
    for (const auto& [key, value] : writes) ASSERT_EQ(store->Write("slot1", key, "string", value), WriteResult::Queued);
    ASSERT_TRUE(store->CommitFrame());
  }
  // The database's files as a game started now would find them.
  std::unique_ptr<SaveStore> OnDisk() { return testing_support::OpenCopyOfStore(dir.Path(), scratch.Path()); }

  FaultVfs vfs;  // before the store, which must do its I/O through it
  savetest::TempDir dir;
  savetest::TempDir scratch;
  std::unique_ptr<SaveStore> store = SaveStore::Open(dir.Path(), "moonbay.db", kThreaded);
};

// Each frame writes the same number under two keys: a copy of the disk taken
// at any moment holds one frame's pair, never two halves, and never goes back.
TEST_F(SaveStoreWriterTest, FramesReachASlowDiskWholeAndInOrderSeveralPerCommit) {
  vfs.SetSyncDelay(std::chrono::milliseconds(15));
  vfs.ResetCalls();
  constexpr int kFrames = 120;
  int lastSeen = -1;
  for (int n = 0; n < kFrames; ++n) {
    Frame({{"a", std::to_string(n)}, {"b", std::to_string(n)}});
    if (n % 20 == 19) {
      auto copy = OnDisk();
      ASSERT_NE(copy, nullptr);
      const auto a = Payload(*copy, "a");
      ASSERT_EQ(a, Payload(*copy, "b")) << "half a frame on the disk";
      const int seen = a ? std::stoi(*a) : -1;
      EXPECT_GE(seen, lastSeen) << "the disk went back";
      lastSeen = seen;
    }
  }
  EXPECT_TRUE(store->WaitDurable());
  EXPECT_LT(vfs.Calls(DiskCall::Sync), kFrames / 2) << "frames that came during a commit share the next one";
  auto copy = OnDisk();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Payload(*copy, "a"), std::to_string(kFrames - 1));
  EXPECT_EQ(Payload(*copy, "b"), std::to_string(kFrames - 1));
}

TEST_F(SaveStoreWriterTest, AReadRightAfterAWriteSeesItBeforeItIsOnTheDisk) {
  vfs.SetSyncDelay(std::chrono::milliseconds(200));
  store->BeginFrame();
  ASSERT_EQ(store->Write("slot1", "door", "string", "open"), WriteResult::Queued);
  EXPECT_EQ(Payload(*store, "door"), "open") << "inside the frame";
  ASSERT_TRUE(store->CommitFrame());
  EXPECT_EQ(Payload(*store, "door"), "open") << "handed over, still on its way to the disk";
  EXPECT_TRUE(store->KeyExists("slot1", "door"));
  EXPECT_TRUE(store->FileExists("slot1"));
  Frame({{"door", "shut"}});
  EXPECT_EQ(Payload(*store, "door"), "shut");
}

TEST_F(SaveStoreWriterTest, QuittingDuringASlowCommitLosesNothing) {
  vfs.SetSyncDelay(std::chrono::milliseconds(150));
  Frame({{"door", "open"}});
  Frame({{"key", "found"}});  // handed over while the first commit syncs
  store.reset();
  vfs.SetSyncDelay(std::chrono::milliseconds(0));
  store = SaveStore::Open(dir.Path());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(Payload(*store, "door"), "open");
  EXPECT_EQ(Payload(*store, "key"), "found");
}

// The headless protocol's promise rests on WaitDurable: after it the frames
// are on the disk, and a single failed sync is retried before it returns.
TEST_F(SaveStoreWriterTest, WaitDurableReturnsOnceTheFramesAreOnTheDiskThroughAFailedSync) {
  vfs.FailAt(DiskCall::Sync, 1, SQLITE_IOERR_FSYNC);
  savetest::LogCapture log;
  Frame({{"door", "open"}});
  EXPECT_TRUE(store->WaitDurable());
  EXPECT_EQ(vfs.Injected(), 1);
  auto copy = OnDisk();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Payload(*copy, "door"), "open");
  EXPECT_EQ(store->Progress(), engine::ProgressState::Kept);
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_NE(log.lines[0].text.find("saving is failing"), std::string::npos) << log.lines[0].text;
  EXPECT_NE(log.lines[1].text.find("saving works again"), std::string::npos) << log.lines[1].text;

  // A disk that keeps failing does not hold the caller: it answers false.
  vfs.FailAt(DiskCall::Sync, 1, SQLITE_IOERR_FSYNC, FaultVfs::Lasting::UntilCleared);
  Frame({{"door", "shut"}});
  EXPECT_FALSE(store->WaitDurable());
  EXPECT_EQ(store->Progress(), engine::ProgressState::Failing);
  vfs.Clear();
  EXPECT_TRUE(store->WaitDurable());
}

}  // namespace
