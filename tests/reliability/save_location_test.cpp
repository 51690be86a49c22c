// What the save folder may hold that is not a healthy save: symbolic and
// hard links (never followed or written, their targets untouched), a save that can only be read
// (played, not kept, with the notice on screen), a store that cannot open at
// first (tried again; once open it holds the whole play).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <thread>

#include "app/game_state.h"
#include "game/services/save_notice.h"
#include "game/state/data_manager.h"
#include "reliability_support.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/fault_vfs.h"
#include "tests/support/store_copy.h"

namespace reliability {
namespace {

using testing_support::DiskCall;
using testing_support::FaultVfs;
using testing_support::TempDir;

const char* kProgressScene =
    R"({"name": "Progress", "objects": [{"name": "Data", "components": [{"type": "DataManager", "filePath": "progress"}]}]})";

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

void WriteOtherDatabase(const fs::path& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE mail(id INTEGER PRIMARY KEY, body TEXT); INSERT INTO mail VALUES(1, 'hi')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

enum class LinkKind { Symbolic, Hard };

struct LinkCase {
  const char* name;
  LinkKind kind;
  const char* linkName;  // in the save folder
  std::function<void(const fs::path& outside)> makeTarget;  // nothing: a dangling link
  bool goodSaveBeside;   // a healthy database at moonbay.db, the link being a companion
};

TEST(SaveLocation, ALinkAtTheDatabaseOrACompanionIsRefusedAndItsTargetLeftByteForByte) {
  const std::string playersText(1900, 'p');
  auto text = [&](const fs::path& t) { WriteFile(t, playersText); };
  const std::vector<LinkCase> cases{
      {"an empty file", LinkKind::Symbolic, "moonbay.db", [](const fs::path& t) { WriteFile(t, ""); }, false},
      {"a dangling link", LinkKind::Symbolic, "moonbay.db", nullptr, false},
      {"another program's database", LinkKind::Symbolic, "moonbay.db", WriteOtherDatabase, false},
      {"a -wal beside a good save", LinkKind::Symbolic, "moonbay.db-wal",
       [](const fs::path& t) { WriteFile(t, "not a log"); }, true},
      {"a -journal beside a good save", LinkKind::Symbolic, "moonbay.db-journal", nullptr, true},
      {"a hard link to the player's text", LinkKind::Hard, "moonbay.db", text, false},
      {"a hard link to another program's database", LinkKind::Hard, "moonbay.db", WriteOtherDatabase, false},
      {"a hard-linked -wal beside a good save", LinkKind::Hard, "moonbay.db-wal", text, true},
      {"a hard-linked -shm beside a good save", LinkKind::Hard, "moonbay.db-shm", text, true},
      {"a hard-linked -journal beside a good save", LinkKind::Hard, "moonbay.db-journal", text, true},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir work;
    const fs::path saves = work.path / "saves";
    const fs::path target = work.path / "outside";
    fs::create_directories(saves);
    if (c.goodSaveBeside) {
      auto store = engine::SaveStore::Open(saves);
      ASSERT_NE(store, nullptr);
      Put(*store, "is_data_created", true);
    }
    if (c.makeTarget) c.makeTarget(target);
    if (c.kind == LinkKind::Symbolic)
      fs::create_symlink(target, saves / c.linkName);
    else
      fs::create_hard_link(target, saves / c.linkName);
    const bool targetExisted = fs::exists(target);
    const std::string before = targetExisted ? testing_support::ReadAll(target) : "";

    {
      LogCapture log;
      EXPECT_EQ(engine::SaveStore::Open(saves), nullptr);
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_TRUE(Contains(log.lines[0].text, c.kind == LinkKind::Symbolic ? "symbolic link" : "2 hard links"))
          << log.lines[0].text;
    }
    // The game plays on without saving, and its writes go nowhere.
    {
      LogCapture log;
      auto store = engine::SaveStore::Open(saves, "moonbay.db",
                                           {.commit = engine::CommitMode::WriterThread, .keepTrying = true});
      ASSERT_NE(store, nullptr);
      EXPECT_EQ(store->Progress(), engine::ProgressState::NotOpen);
      EXPECT_EQ(Put(*store, "item_status", Items({{ItemTypes::Item001, ItemStatus::Belonging}})),
                engine::WriteResult::Failed);
      EXPECT_EQ(reliability::Get<ItemList>(*store, "item_status"), Items({{ItemTypes::Item001, ItemStatus::Belonging}}));
    }
    if (c.kind == LinkKind::Symbolic) {
      EXPECT_TRUE(fs::is_symlink(saves / c.linkName));
    } else {
      EXPECT_EQ(fs::hard_link_count(target), 2u);
    }
    EXPECT_EQ(fs::exists(target), targetExisted);
    if (targetExisted) {
      EXPECT_EQ(testing_support::ReadAll(target), before);
    }
  }
}

// A second game on a save folder in use plays from nothing and is told so;
// once the first game has quit, the second finds a save it never read and
// leaves it as the first game left it.
TEST(SaveLocation, ASecondGameNeverWritesOverTheSaveTheFirstLeft) {
  TempDir saves;
  auto first = engine::SaveStore::Open(saves.path);
  ASSERT_NE(first, nullptr);
  LogCapture log;
  auto second = engine::SaveStore::Open(saves.path, "moonbay.db", {.keepTrying = true});
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Progress(), engine::ProgressState::NotOpen);
  Put(*second, "item_status", Items({{ItemTypes::Item009, ItemStatus::Belonging}}));
  ASSERT_EQ(Put(*first, "item_status", Items({{ItemTypes::Item001, ItemStatus::Used}})), engine::WriteResult::Written);
  first.reset();

  EXPECT_FALSE(second->WaitDurable());
  EXPECT_EQ(second->Progress(), engine::ProgressState::NotOpen);
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_TRUE(Contains(log.lines[0].text, "locked")) << log.lines[0].text;
  EXPECT_TRUE(Contains(log.lines[1].text, "holds a save this session did not read")) << log.lines[1].text;
  second.reset();
  auto again = engine::SaveStore::Open(saves.path);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(reliability::Get<ItemList>(*again, "item_status"), Items({{ItemTypes::Item001, ItemStatus::Used}}));
}

// The game over a store whose disk the test controls, with the save notice
// and the automation's state as the player and a script see them.
class SaveNoticeTest : public testing_support::EngineTest {
 protected:
  void Start(engine::SaveStoreOptions options) {
    saveStore = engine::SaveStore::Open(folder.path, "moonbay.db", std::move(options));
    ASSERT_NE(saveStore, nullptr);
    store = saveStore.get();
    EngineTest::SetUp();
    WriteScenes({kProgressScene});
    ASSERT_TRUE(runtime->Boot(0));
    SaveNotice::Install(*runtime);
    Frames(2);
  }
  void SetUp() override {}
  nlohmann::json State() {
    nlohmann::json state;
    app::FillGameState(*runtime, state);
    return state;
  }
  void WriteGoodProgress() {
    auto other = engine::SaveStore::Open(folder.path);
    ASSERT_NE(other, nullptr);
    Put(*other, "item_belonging", Slots({{0, ItemTypes::Item002}}));
    Put(*other, "item_status", Items({{ItemTypes::Item002, ItemStatus::Belonging}}));
    Put(*other, "flag_status", Flags({{LogicFlags::LogicFlag003, LogicStatus::Clear}}));
    Put(*other, "is_data_created", true);
  }

  FaultVfs vfs;
  TempDir folder;
  TempDir copy;
  std::unique_ptr<engine::SaveStore> saveStore;
};

TEST_F(SaveNoticeTest, AReadOnlySaveIsPlayedWithItsProgressAndTheNoticeSaysItIsNotKept) {
  WriteGoodProgress();
  const std::string original = testing_support::ReadAll(folder.path / "moonbay.db");
  vfs.SetReadOnly(true);
  LogCapture log;
  Start({});
  EXPECT_EQ(saveStore->Progress(), engine::ProgressState::ReadOnly);
  ASSERT_TRUE(DataManager::Exists());
  EXPECT_TRUE(DataManager::Instance()->BelongItem(ItemTypes::Item002)) << "the progress is there, not an empty game";
  EXPECT_TRUE(DataManager::Instance()->IsClearFlag(LogicFlags::LogicFlag003));
  runtime->Post([] { DataManager::Instance()->SaveItemStatus(ItemTypes::Item004, ItemStatus::Belonging); });
  Frames(2);
  EXPECT_TRUE(DataManager::Instance()->BelongItem(ItemTypes::Item004)) << "played on";
  const auto state = State();
  EXPECT_EQ(state["progress"], "read-only");
  EXPECT_EQ(state["saveNotice"], "Progress is not being saved");
  ASSERT_FALSE(log.lines.empty());
  EXPECT_TRUE(Contains(log.lines[0].text, "can be read but not written")) << log.lines[0].text;
  saveStore.reset();
  EXPECT_EQ(testing_support::ReadAll(folder.path / "moonbay.db"), original);
}

TEST_F(SaveNoticeTest, AStoreThatFailedToOpenIsTriedAgainAndThenHoldsTheWholePlayAndTheNoticeGoes) {
  vfs.FailAt(DiskCall::Open, 1, SQLITE_CANTOPEN);
  LogCapture log;
  Start({.keepTrying = true});
  platform.language = "ja";
  Frames(1);
  EXPECT_EQ(State()["progress"], "not open");
  EXPECT_EQ(State()["saveNotice"], "進行状況は保存されていません");
  runtime->Post([] {
    DataManager::Instance()->SaveItemStatus(ItemTypes::Item001, ItemStatus::Belonging);
    DataManager::Instance()->SaveFlagStatus(LogicFlags::LogicFlag002, LogicStatus::Clear);
  });
  Frames(2);
  // Idle frames try again once a second.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  Frames(2);
  EXPECT_EQ(saveStore->Progress(), engine::ProgressState::Kept);
  Frames(1);
  EXPECT_EQ(State()["saveNotice"], nullptr);
  EXPECT_EQ(State()["progress"], "kept");

  auto other = testing_support::OpenCopyOfStore(folder.path, copy.path);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(reliability::Get<bool>(*other, "is_data_created"), true) << "the first run's mark, written before the store opened";
  EXPECT_EQ(reliability::Get<ItemList>(*other, "item_status"), Items({{ItemTypes::Item001, ItemStatus::Belonging}}));
  EXPECT_EQ(reliability::Get<FlagList>(*other, "flag_status"), Flags({{LogicFlags::LogicFlag002, LogicStatus::Clear}}));
  EXPECT_EQ(reliability::Get<SlotList>(*other, "item_belonging"), Slots());
  int errors = 0;
  for (const auto& line : log.lines) errors += line.level == engine::LogLevel::Error;
  EXPECT_EQ(errors, 1) << "said once that progress is not kept";
}

// The save folder taken away, or another file put at the database's name,
// while the game plays: the store finds out on idle frames, on its next
// commit or before it says the progress is kept, and writes the whole
// progress into a new database at the name, or shows the notice.
struct LostDatabaseCase {
  const char* name;
  std::function<void(const fs::path& folder)> takeAway;
  bool savesAfter;  // the player saves again after it; else only idle frames and a wait
  bool kept;        // the whole progress is in a new database at the name
  std::function<void(const fs::path& folder)> check;  // what else the folder must hold afterwards
};

void PrintTo(const LostDatabaseCase& c, std::ostream* out) { *out << c.name; }

class LostDatabaseTest : public SaveNoticeTest,
                         public testing::WithParamInterface<std::tuple<LostDatabaseCase, engine::CommitMode>> {};

void ReplaceWith(const fs::path& folder, const std::function<void(const fs::path&)>& make) {
  const fs::path other = folder.parent_path() / (folder.filename().string() + "-other");
  make(other);
  fs::rename(other, folder / "moonbay.db");
}

void WriteSaveOfItsOwn(const fs::path& path) {
  TempDir elsewhere;
  {
    auto store = engine::SaveStore::Open(elsewhere.path);
    ASSERT_NE(store, nullptr);
    Put(*store, "item_status", Items({{ItemTypes::Item020, ItemStatus::Used}}));
  }
  fs::copy_file(elsewhere.path / "moonbay.db", path);
}

const std::string kNotADatabase(3000, 'n');

const LostDatabaseCase kLostDatabases[] = {
    {"the folder removed, then a save", [](const fs::path& f) { fs::remove_all(f); }, true, true, nullptr},
    {"the folder removed, idle frames", [](const fs::path& f) { fs::remove_all(f); }, false, true, nullptr},
    {"another file renamed over it", [](const fs::path& f) { ReplaceWith(f, [](const fs::path& p) { WriteFile(p, kNotADatabase); }); },
     true, true,
     [](const fs::path& f) {
       std::vector<fs::path> aside;
       for (const fs::path& p : FilesStartingWith(f, "moonbay.db.damaged"))
         if (!Contains(p.filename().string(), "-wal")) aside.push_back(p);
       ASSERT_EQ(aside.size(), 1u) << "the file put there is kept aside";
       EXPECT_EQ(testing_support::ReadAll(aside[0]), kNotADatabase);
     }},
    {"an empty file renamed over it", [](const fs::path& f) { ReplaceWith(f, [](const fs::path& p) { WriteFile(p, ""); }); },
     false, true, nullptr},
    {"a save of its own renamed over it", [](const fs::path& f) { ReplaceWith(f, WriteSaveOfItsOwn); }, true, false,
     [](const fs::path& f) {
       auto other = engine::SaveStore::Open(f);
       ASSERT_NE(other, nullptr);
       EXPECT_EQ(reliability::Get<ItemList>(*other, "item_status"), Items({{ItemTypes::Item020, ItemStatus::Used}}))
           << "a save this session did not read is left as it is";
     }},
    {"the folder replaced by a file", [](const fs::path& f) { fs::remove_all(f); WriteFile(f, "x"); }, true, false,
     nullptr},
};

TEST_P(LostDatabaseTest, TheWholeProgressGoesIntoANewDatabaseAtTheNameOrTheNoticeShows) {
  const auto& [c, mode] = GetParam();
  LogCapture log;
  Start({.commit = mode, .keepTrying = true});
  runtime->Post([] {
    DataManager::Instance()->SaveBelongingItem(0, ItemTypes::Item004);
    DataManager::Instance()->SaveItemStatus(ItemTypes::Item004, ItemStatus::Belonging);
    DataManager::Instance()->SaveFlagStatus(LogicFlags::LogicFlag007, LogicStatus::Clear);
  });
  Frames(2);
  ASSERT_TRUE(saveStore->WaitDurable());

  c.takeAway(folder.path);
  if (c.savesAfter) {
    runtime->Post([] { DataManager::Instance()->SaveFlagStatus(LogicFlags::LogicFlag008, LogicStatus::Clear); });
  }
  Frames(3);
  EXPECT_EQ(saveStore->WaitDurable(), c.kept);
  Frames(1);
  const auto state = State();
  EXPECT_EQ(state["progress"], c.kept ? "kept" : "not open");
  EXPECT_EQ(state["saveNotice"], c.kept ? nlohmann::json() : nlohmann::json("Progress is not being saved"));
  EXPECT_TRUE(Contains(log.lines.at(0).text, "is no longer the database this game opened")) << log.lines[0].text;

  if (c.kept) {
    auto other = testing_support::OpenCopyOfStore(folder.path, copy.path);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(reliability::Get<bool>(*other, "is_data_created"), true) << "written before the fault";
    EXPECT_EQ(reliability::Get<SlotList>(*other, "item_belonging"), Slots({{0, ItemTypes::Item004}}));
    EXPECT_EQ(reliability::Get<ItemList>(*other, "item_status"), Items({{ItemTypes::Item004, ItemStatus::Belonging}}));
    EXPECT_EQ(reliability::Get<FlagList>(*other, "flag_status"),
              c.savesAfter ? Flags({{LogicFlags::LogicFlag007, LogicStatus::Clear}, {LogicFlags::LogicFlag008, LogicStatus::Clear}})
                           : Flags({{LogicFlags::LogicFlag007, LogicStatus::Clear}}));
  }
  runtime.reset();
  saveStore.reset();
  if (c.check) c.check(folder.path);
}

INSTANTIATE_TEST_SUITE_P(SaveLocation, LostDatabaseTest,
                         testing::Combine(testing::ValuesIn(kLostDatabases),
                                          testing::Values(engine::CommitMode::WriterThread, engine::CommitMode::Inline)),
                         [](const auto& info) {
                           std::string name;
                           for (const char* p = std::get<0>(info.param).name; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name + (std::get<1>(info.param) == engine::CommitMode::Inline ? "_inline" : "_writer");
                         });

// A 64 KiB disk, simulated in the VFS with the store's free-space probe (the
// playthrough test uses a real tmpfs where it may mount one): the WAL takes no
// reserved room there, and a long play of saves never fails for want of it.
TEST_F(SaveNoticeTest, A64KiBDiskSavesEveryFrame) {
  vfs.SetCapacity(64 << 10);
  LogCapture log;
  Start({.freeSpace = [this](const fs::path&) { return vfs.FreeBytes(); }});
  for (int n = 0; n < 300; ++n) {
    runtime->Post([n] {
      DataManager& data = *DataManager::Instance();
      data.SaveFlagStatus(static_cast<LogicFlags>(n % 200), n % 2 ? LogicStatus::Clear : LogicStatus::None);
      data.SaveItemStatus(static_cast<ItemTypes>(n % 20), n % 3 ? ItemStatus::Belonging : ItemStatus::Used);
    });
    Frames(n % 3 == 0 ? 2 : 1);  // now and then an idle frame between saves, as in play
  }
  EXPECT_TRUE(saveStore->WaitDurable());
  EXPECT_EQ(saveStore->Progress(), engine::ProgressState::Kept);
  for (const auto& line : log.lines) EXPECT_FALSE(Contains(line.text, "saving is failing")) << line.text;
  const auto flags = reliability::Get<FlagList>(*saveStore, "flag_status");
  const auto items = reliability::Get<ItemList>(*saveStore, "item_status");
  runtime.reset();
  saveStore.reset();
  auto reopened = engine::SaveStore::Open(folder.path);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reliability::Get<FlagList>(*reopened, "flag_status"), flags);
  EXPECT_EQ(reliability::Get<ItemList>(*reopened, "item_status"), items);
}

// A new player's first save (the lists and the "is_data_created" mark) meets
// a failed sync: it is committed again, and the next start finds the mark and
// keeps the progress instead of starting over.
TEST_F(SaveNoticeTest, TheFirstSavesMarkSurvivesAFailedSync) {
  vfs.FailAt(DiskCall::Sync, 1, SQLITE_IOERR_FSYNC);
  saveStore = engine::SaveStore::Open(folder.path);
  ASSERT_NE(saveStore, nullptr);
  store = saveStore.get();
  EngineTest::SetUp();
  WriteScenes({kProgressScene});
  ASSERT_TRUE(runtime->Boot(0));
  EXPECT_EQ(vfs.Injected(), 1);
  runtime->Post([] { DataManager::Instance()->SaveItemStatus(ItemTypes::Item003, ItemStatus::Used); });
  Frames(2);
  ASSERT_TRUE(saveStore->WaitDurable());
  auto other = testing_support::OpenCopyOfStore(folder.path, copy.path);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(reliability::Get<bool>(*other, "is_data_created"), true);
  EXPECT_EQ(reliability::Get<ItemList>(*other, "item_status"), Items({{ItemTypes::Item003, ItemStatus::Used}}));
}

}  // namespace
}  // namespace reliability
