// Disk faults under a running game: the frames that write progress through
// EasySaveManager meet failing writes, syncs and opens and a full disk. The
// game plays on, logs one line per failure, never has a failed write in the
// store, and the first write after the fault saves a whole store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "game/state/data_manager.h"
#include "game/state/easy_save_manager.h"
#include "reliability_support.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/fault_vfs.h"
#include "tests/support/store_copy.h"

namespace reliability {
namespace {

using testing_support::DiskCall;
using testing_support::FaultVfs;

const char* kProgressScene =
    R"({"name": "Progress", "objects": [{"name": "Data", "components": [{"type": "DataManager", "filePath": "progress"}]}]})";

struct DiskFault {
  const char* name;
  DiskCall call;
  int error;
  const char* logged;  // what sqlite's message says, in the log line
};

const DiskFault kFaults[] = {
    {"full disk", DiskCall::Write, SQLITE_FULL, "database or disk is full"},
    {"write error", DiskCall::Write, SQLITE_IOERR_WRITE, "disk I/O error"},
    {"sync error", DiskCall::Sync, SQLITE_IOERR_FSYNC, "disk I/O error"},
};

// A game runtime over a save store whose file I/O goes through a FaultVfs.
class SaveFaultTest : public testing_support::EngineTest {
 protected:
  SaveFaultTest() { store = saveStore.get(); }

  void SetUp() override {
    ASSERT_NE(saveStore, nullptr);
    EngineTest::SetUp();
    WriteScenes({kProgressScene});
    ASSERT_TRUE(runtime->Boot(0));
  }

  // Runs `change` inside the next frame, as a tap handler would.
  void InFrame(std::function<void(DataManager&)> change) {
    runtime->Post([change] { change(*DataManager::Instance()); });
    Frames(1);
  }

  DataManager& Data() { return *DataManager::Instance(); }

  // What the store's files hold now: only committed frames are there.
  struct Stored {
    ItemList items;
    FlagList flags;
    std::string note;
    bool repaired = false;
  };
  Stored ReadBack() {
    auto other = testing_support::OpenCopyOfStore(folder.path, copy.path);
    Stored s;
    if (!other) {
      ADD_FAILURE() << "the store does not open beside the game";
      return s;
    }
    s.repaired = other->Info().movedAsideTo.has_value();
    s.items = reliability::Get<ItemList>(*other, "item_status").value_or(ItemList{});
    s.flags = reliability::Get<FlagList>(*other, "flag_status").value_or(FlagList{});
    s.note = reliability::Get<std::string>(*other, "note", "Collection").value_or("");
    return s;
  }

  FaultVfs vfs;  // before the store, which must do its I/O through it
  testing_support::TempDir folder;
  testing_support::TempDir copy;
  std::unique_ptr<engine::SaveStore> saveStore = engine::SaveStore::Open(folder.path);
};

TEST_F(SaveFaultTest, FailingFramesStayPendingAreSaidOnceAndReachTheStoreWholeOnceTheDiskWorks) {
  for (const DiskFault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    InFrame([](DataManager& d) { d.ResetData(); });
    InFrame([](DataManager& d) { d.SaveFlagStatus(LogicFlags::LogicFlag001, LogicStatus::Clear); });
    ASSERT_EQ(ReadBack().flags, Flags({{LogicFlags::LogicFlag001, LogicStatus::Clear}}));

    vfs.FailAt(fault.call, 1, fault.error, FaultVfs::Lasting::UntilCleared);
    const int injectedBefore = vfs.Injected();
    {
      LogCapture log;
      InFrame([](DataManager& d) { d.SaveItemStatus(ItemTypes::Item001, ItemStatus::Belonging); });
      InFrame([](DataManager& d) { d.SaveItemStatus(ItemTypes::Item002, ItemStatus::Belonging); });
      InFrame([](DataManager& d) { d.SaveFlagStatus(LogicFlags::LogicFlag002, LogicStatus::Clear); });
      Frames(30);  // idle frames retry after the back-off, and say nothing more
      EXPECT_FALSE(saveStore->WaitDurable());
      int errors = 0;
      for (const auto& line : log.lines) {
        EXPECT_TRUE(Contains(line.text, fault.logged)) << line.text;
        if (line.level != engine::LogLevel::Error) continue;
        ++errors;
        EXPECT_TRUE(Contains(line.text, "saving is failing")) << line.text;
      }
      // The store may warn once more of its own upkeep failing on the same disk.
      EXPECT_EQ(errors, 1) << "said once while it lasts";
      EXPECT_LE(log.lines.size(), 2u);
    }
    EXPECT_GE(vfs.Injected() - injectedBefore, 3);
    EXPECT_EQ(saveStore->Progress(), engine::ProgressState::Failing);
    EXPECT_FALSE(runtime->FatalError().has_value());
    EXPECT_TRUE(Data().BelongItem(ItemTypes::Item002)) << "the game plays on with what the player did";
    EXPECT_EQ(reliability::Get<FlagList>(*saveStore, "flag_status"),
              Flags({{LogicFlags::LogicFlag001, LogicStatus::Clear}, {LogicFlags::LogicFlag002, LogicStatus::Clear}}))
        << "reads see the pending writes";
    const Stored during = ReadBack();
    EXPECT_FALSE(during.repaired);
    const FlagList flags001 = Flags({{LogicFlags::LogicFlag001, LogicStatus::Clear}});
    const ItemList bothItems = Items({{ItemTypes::Item001, ItemStatus::Belonging}, {ItemTypes::Item002, ItemStatus::Belonging}});
    const FlagList bothFlags =
        Flags({{LogicFlags::LogicFlag001, LogicStatus::Clear}, {LogicFlags::LogicFlag002, LogicStatus::Clear}});
    if (fault.call == DiskCall::Sync) {
      // A failed sync leaves its commit's bytes with the kernel, which may yet
      // write them: the disk holds the last committed frame or, whole, the
      // pending frames of the last attempt.
      const bool committed = during.items == Items() && during.flags == flags001;
      const bool lastAttempt = during.items == bothItems && during.flags == bothFlags;
      EXPECT_TRUE(committed || lastAttempt);
    } else {
      EXPECT_EQ(during.items, Items()) << "no failed commit is in the store";
      EXPECT_EQ(during.flags, flags001);
    }

    vfs.Clear();
    {
      LogCapture log;
      InFrame([](DataManager& d) { d.SaveFlagStatus(LogicFlags::LogicFlag003, LogicStatus::Clear); });
      EXPECT_TRUE(saveStore->WaitDurable());
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_TRUE(Contains(log.lines[0].text, "saving works again")) << log.lines[0].text;
    }
    EXPECT_EQ(saveStore->Progress(), engine::ProgressState::Kept);
    // The failed frames came back with the next commit, before the new one.
    const Stored after = ReadBack();
    EXPECT_FALSE(after.repaired);
    EXPECT_EQ(after.items, bothItems);
    EXPECT_EQ(after.flags, Flags({{LogicFlags::LogicFlag001, LogicStatus::Clear},
                                  {LogicFlags::LogicFlag002, LogicStatus::Clear},
                                  {LogicFlags::LogicFlag003, LogicStatus::Clear}}));
  }
}

// A frame that writes the three lists and a long note spans many pages of
// the log; a fault at any one of its disk calls leaves the store as the frame
// before left it.
TEST_F(SaveFaultTest, AFaultAtAnyCallOfACommitLeavesTheLastCommittedStore) {
  auto note = [](int n) { return std::string(40 << 10, static_cast<char>('a' + n % 26)); };
  for (const DiskFault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    int failedFrames = 0;
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE("call " + std::to_string(nth));
      InFrame([&](DataManager& d) {
        d.ResetData();
        EasySaveManager::Save("note", note(nth), "Collection");
      });
      const Stored before = ReadBack();
      ASSERT_EQ(before.flags, Flags());
      ASSERT_EQ(before.note, note(nth));

      const int injected = vfs.Injected();
      vfs.FailAt(fault.call, nth, fault.error);
      LogCapture log;
      InFrame([&](DataManager& d) {
        d.SaveBelongingItem(0, ItemTypes::Item005);
        d.SaveItemStatus(ItemTypes::Item005, ItemStatus::Belonging);
        d.SaveFlagStatus(static_cast<LogicFlags>(nth % 200), LogicStatus::Clear);
        EasySaveManager::Save("note", note(nth + 1), "Collection");
      });
      vfs.Clear();
      if (vfs.Injected() == injected) {
        // The commit made fewer calls than nth: a fault has met every one of them.
        EXPECT_TRUE(log.lines.empty());
        EXPECT_EQ(ReadBack().note, note(nth + 1));
        break;
      }
      ++failedFrames;
      EXPECT_EQ(log.lines.size(), 1u);
      const Stored now = ReadBack();
      EXPECT_FALSE(now.repaired);
      const bool asBefore = now.items == before.items && now.flags == before.flags && now.note == before.note;
      // After a failed sync the frame's bytes may still reach the disk (see
      // above): then the whole frame is there.
      const bool wholeFrame = fault.call == DiskCall::Sync &&
                              now.items == Items({{ItemTypes::Item005, ItemStatus::Belonging}}) &&
                              now.flags == Flags({{static_cast<LogicFlags>(nth % 200), LogicStatus::Clear}}) &&
                              now.note == note(nth + 1);
      EXPECT_TRUE(asBefore || wholeFrame) << "the store is the one committed before";
    }
    EXPECT_GE(failedFrames, fault.call == DiskCall::Sync ? 1 : 10);
    // No leftover of the failed commits is replayed: the next ones read back whole.
    InFrame([](DataManager& d) { d.ResetData(); });
    InFrame([](DataManager& d) { d.SaveFlagStatus(LogicFlags::LogicFlag050, LogicStatus::Clear); });
    EXPECT_EQ(ReadBack().flags, Flags({{LogicFlags::LogicFlag050, LogicStatus::Clear}}));
  }
}

// A database that cannot be opened at start is left as it is: no repair, no
// move aside. The game plays without saving (or read-only, when only a
// companion file could not be opened), and the next start finds the progress
// untouched.
TEST(SaveOpenFault, AnUnopenableSaveIsLeftAloneTheGamePlaysOnAndTheNextStartFindsIt) {
  testing_support::TempDir folder;
  {
    auto store = engine::SaveStore::Open(folder.path);
    ASSERT_NE(store, nullptr);
    Put(*store, "item_belonging", Slots({{0, ItemTypes::Item002}}));
    Put(*store, "item_status", Items({{ItemTypes::Item002, ItemStatus::Belonging}}));
    Put(*store, "flag_status", Flags());
    Put(*store, "is_data_created", true);
  }
  const std::string original = testing_support::ReadAll(folder.path / "moonbay.db");

  FaultVfs vfs;
  int failedOpens = 0;
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE("open " + std::to_string(nth));
    const int injected = vfs.Injected();
    vfs.FailAt(DiskCall::Open, nth, SQLITE_CANTOPEN);
    LogCapture log;
    auto store = engine::SaveStore::Open(folder.path);
    vfs.Clear();
    if (vfs.Injected() == injected) {
      ASSERT_NE(store, nullptr);
      EXPECT_EQ(reliability::Get<SlotList>(*store, "item_belonging"), Slots({{0, ItemTypes::Item002}}));
      break;
    }
    ++failedOpens;
    ASSERT_EQ(log.lines.size(), 1u);
    if (store) {
      // Only a companion file could not be made: the save is played read-only.
      EXPECT_EQ(store->Progress(), engine::ProgressState::ReadOnly);
      EXPECT_TRUE(Contains(log.lines[0].text, "can be read but not written")) << log.lines[0].text;
      EXPECT_EQ(reliability::Get<SlotList>(*store, "item_belonging"), Slots({{0, ItemTypes::Item002}}));
    } else {
      EXPECT_TRUE(Contains(log.lines[0].text, "cannot open")) << log.lines[0].text;
    }
    store.reset();
    EXPECT_TRUE(FilesStartingWith(folder.path, "moonbay.db.damaged").empty());
    EXPECT_EQ(testing_support::ReadAll(folder.path / "moonbay.db"), original);
  }
  EXPECT_GE(failedOpens, 1);
}

class PlayingWithoutSaveTest : public testing_support::EngineTest {};

TEST_F(PlayingWithoutSaveTest, EverySaveDroppedForLackOfAStoreIsOneLine) {
  LogCapture log;
  WriteScenes({kProgressScene});
  ASSERT_TRUE(runtime->Boot(0));
  ASSERT_EQ(log.lines.size(), 4u) << "three lists and the mark of a first run";
  for (const auto& line : log.lines) EXPECT_TRUE(Contains(line.text, "no save store is open")) << line.text;
  runtime->Post([] { DataManager::Instance()->SaveItemStatus(ItemTypes::Item001, ItemStatus::Belonging); });
  Frames(10);
  EXPECT_EQ(log.lines.size(), 5u);
  EXPECT_TRUE(DataManager::Instance()->BelongItem(ItemTypes::Item001));
  EXPECT_FALSE(runtime->FatalError().has_value());
}

}  // namespace
}  // namespace reliability
