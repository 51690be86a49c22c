#include <gtest/gtest.h>

#include <filesystem>

#include "backends/headless/fake_platform.h"
#include "backends/headless/recording_sound.h"
#include "engine/core/runtime.h"
#include "engine/data/scene_loader.h"
#include "engine/data/type_registry.h"
#include "engine/save/save_store.h"
#include "tests/support/fault_vfs.h"
#include "save_test_support.h"

namespace {

using testing_support::DiskCall;

namespace fs = std::filesystem;
using engine::SaveStore;
using engine::WriteResult;

class SaveStoreCheckpointTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(store, nullptr); }

  // One frame that saves, as a tap does.
  void SaveFrame(int n) {
    store->BeginFrame();
    ASSERT_EQ(store->Write("slot1", "door", "int", std::to_string(n)), WriteResult::Queued);
    ASSERT_TRUE(store->CommitFrame());
  }
  std::uintmax_t WalSize() const { return fs::file_size(dir.Path() / "moonbay.db-wal"); }

  testing_support::FaultVfs vfs;
  savetest::TempDir dir;
  std::unique_ptr<SaveStore> store = SaveStore::Open(dir.Path());
};

// Writes to the database file itself are checkpoints: commits only append to
// the WAL.
TEST_F(SaveStoreCheckpointTest, CommitsLeaveCheckpointsToTheNextIdleFrame) {
  store->Idle();
  vfs.ResetCalls();
  for (int n = 0; n < 100; ++n) ASSERT_NO_FATAL_FAILURE(SaveFrame(n));
  EXPECT_EQ(vfs.DatabaseWrites(), 0);

  store->Idle();
  EXPECT_GT(vfs.DatabaseWrites(), 0);
  vfs.ResetCalls();
  store->Idle();  // nothing new to checkpoint
  EXPECT_EQ(vfs.Calls(DiskCall::Write), 0);

  // Starting the WAL over syncs its new header: the idle frame did that too,
  // so the next save costs its one sync, as every other save does.
  ASSERT_NO_FATAL_FAILURE(SaveFrame(100));
  EXPECT_EQ(vfs.Calls(DiskCall::Sync), 1);
  EXPECT_EQ(vfs.DatabaseWrites(), 0);
}

// A commit that grows the WAL costs a second flush on ext4; with idle frames
// between the saves the WAL keeps the size its first idle frame gave it.
TEST_F(SaveStoreCheckpointTest, WithIdleFramesBetweenSavesTheWalNeverGrows) {
  ASSERT_NO_FATAL_FAILURE(SaveFrame(0));
  store->Idle();
  const std::uintmax_t reserved = WalSize();
  EXPECT_GE(reserved, 64u * 4096u);

  std::uintmax_t largest = reserved;
  for (int n = 1; n <= 400; ++n) {
    ASSERT_NO_FATAL_FAILURE(SaveFrame(n));
    store->Idle();
    largest = std::max(largest, WalSize());
  }
  EXPECT_EQ(largest, reserved);

  store.reset();
  store = SaveStore::Open(dir.Path());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->Read("slot1", "door")->payload, "400");
}

TEST_F(SaveStoreCheckpointTest, AGameWithoutIdleFramesStillGetsItsWalCheckpointed) {
  vfs.ResetCalls();
  for (int n = 0; n < 1100; ++n) ASSERT_NO_FATAL_FAILURE(SaveFrame(n));
  EXPECT_GT(vfs.DatabaseWrites(), 0);
}

TEST_F(SaveStoreCheckpointTest, IdleUpkeepOnAFullDiskWarnsOnceAndLosesNothing) {
  for (int n = 0; n < 40; ++n) ASSERT_NO_FATAL_FAILURE(SaveFrame(n));
  vfs.SetDiskFull(true);
  {
    savetest::LogCapture log;
    store->Idle();  // neither the room for the WAL nor the checkpoint can be written
    store->Idle();
    store->Idle();
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Warning);
    EXPECT_NE(log.lines[0].text.find("room for the WAL"), std::string::npos) << log.lines[0].text;
    EXPECT_NE(log.lines[1].text.find("checkpoint"), std::string::npos) << log.lines[1].text;
  }
  EXPECT_EQ(store->Read("slot1", "door")->payload, "39");

  vfs.SetDiskFull(false);
  ASSERT_NO_FATAL_FAILURE(SaveFrame(40));
  vfs.ResetCalls();
  store->Idle();
  EXPECT_GT(vfs.DatabaseWrites(), 0);
  store.reset();
  store = SaveStore::Open(dir.Path());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->Read("slot1", "door")->payload, "40");
}

// Saves on every frame it is told to, as a component of the game would.
class Saver final : public engine::Component {
 public:
  Saver() { WantUpdate(); }
  bool saving = true;

 protected:
  void Update() override {
    if (saving) engine::Runtime::Current().GetSaveStore()->Write("slot1", "frame", "int", std::to_string(++frames));
  }

 private:
  int frames = 0;
};

TEST(SaveStoreInRuntime, OnlyFramesThatSavedNothingRunTheStoresUpkeep) {
  testing_support::FaultVfs vfs;
  savetest::TempDir dir;
  auto store = SaveStore::Open(dir.Path() / "saves");
  ASSERT_NE(store, nullptr);
  engine::TypeRegistry types;
  engine::SceneLoader loader(types, dir.Path());
  headless::FakePlatform platform;
  headless::RecordingSound sound;
  engine::Runtime runtime(types, loader, engine::Services{&platform, &sound, store.get()});
  Saver* saver = runtime.CreateObject("Saver").AddComponent<Saver>();

  vfs.ResetCalls();
  for (int i = 0; i < 100; ++i) runtime.Step(1.0f / 60);
  EXPECT_EQ(vfs.DatabaseWrites(), 0);

  saver->saving = false;
  runtime.Step(1.0f / 60);
  EXPECT_GT(vfs.DatabaseWrites(), 0);
  EXPECT_EQ(store->Read("slot1", "frame")->payload, "100");
}

}  // namespace
