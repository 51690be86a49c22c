/*
 * Checks how the player's progress (six item slots, 100 item statuses and 200 flags) gets from
 * memory into the save store and back. Tests either change it through DataManager or write lists
 * straight into the store, and then compare the manager's answers with what is stored. The first
 * tests cover a first run, restarts, the reset and indices out of range; the last ones load
 * damaged lists and check the repair, the write-back and the copy of the old lists. DataManager is
 * there only after a boot, and after a restart it is fetched again rather than kept by reference.
 */
#include <gtest/gtest.h>

#include "tests/fixtures/game_screen/game_screen_fixture.h"

namespace {

using game_screen_test::GameScreenTest;
using Items = std::vector<ItemTypes>;
using Statuses = std::vector<ItemStatus>;
using Flags = std::vector<LogicStatus>;

// Adds ways to read and seed the store without going through DataManager, so that an error in its
// own loading or saving can't hide itself from the tests.
class DataManagerTest : public GameScreenTest {
 protected:
  // Looks the instance up on each call, so it stays right across Restart, while a reference kept
  // from before does not. Call it only after a boot.
  DataManager& Data() { return *DataManager::Instance(); }
  // The stored value of a bool key, or nullopt when the key is missing.
  std::optional<bool> StoredBool(const std::string& key, const std::string& file = kProgress) {
    // Since a missing key is not the same as a stored false, comparing the result with true fails
    // for both, and a test can tell them apart.
    auto value = store->Read(file, key);
    if (!value) return std::nullopt;
    return engine::SaveCodec<bool>::Decode(value->payload);
  }
  // A progress file with the mark and the given lists, as an earlier run (or
  // a damaged disk) left it.
  void WriteProgress(std::optional<Items> slots, std::optional<Statuses> items, std::optional<Flags> flags) {
    // The mark is written in every case, as it is the last thing a first run stores: the file then
    // looks like one whose creation was completed. A list passed as nullopt leaves its key out
    // altogether, which is different from storing an empty list.
    StoreRaw(DataManager::SAVE_KEY_DATA_CREATED, true);
    if (slots) StoreRaw(DataManager::SAVE_KEY_ITEM_BELONGING, *slots);
    if (items) StoreRaw(DataManager::SAVE_KEY_ITEM_STATUS, *items);
    if (flags) StoreRaw(DataManager::SAVE_KEY_FLAG_STATUS, *flags);
  }
  // An item's enum value is its index, so each entry must lie below the length. A smaller length
  // makes a list that is too short: with 10, Item004 still fits at index 3.
  static Statuses ItemsWith(std::vector<std::pair<ItemTypes, ItemStatus>> entries, int length = 100) {
    Statuses list(length, ItemStatus::None);
    for (auto [item, status] : entries) list[static_cast<int>(item)] = status;
    return list;
  }
};

// The two switches are not stored until they are first saved; until then they read as false.
TEST_F(DataManagerTest, FirstRunStoresFreshListsAndTheMarkButNotTheSwitches) {
  Boot();
  EXPECT_EQ(Stored<ItemTypes>(DataManager::SAVE_KEY_ITEM_BELONGING), Items(6, ItemTypes::None));
  EXPECT_EQ(Stored<ItemStatus>(DataManager::SAVE_KEY_ITEM_STATUS), Statuses(100, ItemStatus::None));
  EXPECT_EQ(Stored<LogicStatus>(DataManager::SAVE_KEY_FLAG_STATUS), Flags(200, LogicStatus::None));
  EXPECT_EQ(StoredBool(DataManager::SAVE_KEY_DATA_CREATED), true);
  EXPECT_FALSE(store->KeyExists(kProgress, DataManager::SAVE_KEY_SOUND_SETTINGS));
  EXPECT_FALSE(store->KeyExists(kProgress, DataManager::SAVE_KEY_GAME_STARTED));
  EXPECT_FALSE(Data().LoadGameStarted());
  EXPECT_FALSE(Data().LoadSoundSetting());
}

// Without a store every write is dropped with a log line naming its key,
// which shows the order of the writes.
TEST_F(DataManagerTest, FirstRunWritesTheListsBeforeTheMarkAndSaveKeepsItsOrder) {
  // The old runtime goes before the store is dropped, so nothing still running can reach for it.
  runtime.reset();
  store = nullptr;
  runtime = std::make_unique<engine::Runtime>(types, *loader, engine::Services{&platform, &sound, nullptr});
  // Capturing has to begin before Boot, because the first run writes its lists during the boot.
  auto& lines = CaptureLog();
  ASSERT_TRUE(runtime->Boot(0));
  // Returns the keys in the order of the log lines, not in the order of the inner list. The quotes
  // around a key keep it from matching inside a longer word. Clearing the lines at the end makes
  // each call report only the writes since the one before.
  auto keysWritten = [&] {
    std::vector<std::string> keys;
    for (const auto& line : lines)
      for (const std::string* key : {&DataManager::SAVE_KEY_ITEM_BELONGING, &DataManager::SAVE_KEY_ITEM_STATUS,
                                     &DataManager::SAVE_KEY_FLAG_STATUS, &DataManager::SAVE_KEY_DATA_CREATED})
        if (line.find("\"" + *key + "\"") != std::string::npos) keys.push_back(*key);
    lines.clear();
    return keys;
  };
  // With the mark last, a first run that is killed halfway leaves no mark beside incomplete lists.
  // Save, checked next, writes the three lists and leaves the mark alone.
  EXPECT_EQ(keysWritten(), (std::vector<std::string>{"item_belonging", "item_status", "flag_status", "is_data_created"}));
  Data().Save();
  EXPECT_EQ(keysWritten(), (std::vector<std::string>{"item_belonging", "item_status", "flag_status"}));
}

TEST_F(DataManagerTest, ChangesAreWrittenThroughAndSurviveARestart) {
  Boot();
  Data().SaveBelongingItem(2, ItemTypes::Item005);
  Data().SaveItemStatus(ItemTypes::Item005, ItemStatus::Belonging);
  Data().SaveItemStatus(ItemTypes::Item001, ItemStatus::Used);
  Data().SaveFlagStatus(LogicFlags::LogicFlag003, LogicStatus::Clear);
  // A placement plate keeps an item value in its flag entry.
  Data().SaveFlagStatus(LogicFlags::LogicFlag050, static_cast<LogicStatus>(ItemTypes::Item024));
  // The switches are saved here too, so the restart below has to bring back both lists and single
  // values.
  Data().SaveSoundSetting(true);
  Data().SaveGameStarted(true);
  // Read from the store before the restart and with no call to Save: each change must have been
  // written by its own call.
  EXPECT_EQ(Stored<ItemTypes>(DataManager::SAVE_KEY_ITEM_BELONGING)->at(2), ItemTypes::Item005);

  Restart();
  // Taken after Restart, since the manager from before belonged to the runtime that is gone.
  DataManager& data = Data();
  EXPECT_EQ(data.GetBelongingItem(2), ItemTypes::Item005);
  EXPECT_TRUE(data.BelongItem(ItemTypes::Item005));
  EXPECT_TRUE(data.IsClearFlag(LogicFlags::LogicFlag003));
  EXPECT_EQ(data.GetFlagStatus(LogicFlags::LogicFlag050), static_cast<LogicStatus>(ItemTypes::Item024));
  EXPECT_TRUE(data.LoadSoundSetting());
  EXPECT_TRUE(data.LoadGameStarted());
  // Picked up and used since: got, no longer held.
  EXPECT_TRUE(data.GotItem(ItemTypes::Item001));
  // The three questions differ in what they accept: GotItem is true for Belonging and for Used,
  // BelongItem for Belonging only and UsedItem for Used only. Item002 was never touched, so it
  // isn't even got.
  EXPECT_FALSE(data.BelongItem(ItemTypes::Item001));
  EXPECT_TRUE(data.UsedItem(ItemTypes::Item001));
  EXPECT_FALSE(data.GotItem(ItemTypes::Item002));
}

TEST_F(DataManagerTest, ResetDataClearsProgressAndKeepsEverythingElse) {
  Boot();
  // A value in another file, to show that the reset is confined to the progress.
  StoreRaw("Moonbay", true, "Collection");
  Data().SaveBelongingItem(0, ItemTypes::Item001);
  Data().SaveItemStatus(ItemTypes::Item001, ItemStatus::Belonging);
  Data().SaveFlagStatus(LogicFlags::LogicFlag001, LogicStatus::Clear);
  Data().SaveSoundSetting(true);
  Data().SaveGameStarted(true);
  // Takes the reset mark off flag 2. ResetData must not put it back, which the last check
  // confirms.
  Data().SaveInput(LogicFlags::LogicFlag002);

  Data().ResetData();
  EXPECT_EQ(Data().GetBelongingItem(0), ItemTypes::None);
  EXPECT_FALSE(Data().GotItem(ItemTypes::Item001));
  EXPECT_FALSE(Data().IsClearFlag(LogicFlags::LogicFlag001));
  EXPECT_EQ(Stored<ItemTypes>(DataManager::SAVE_KEY_ITEM_BELONGING), Items(6, ItemTypes::None));
  EXPECT_EQ(Stored<ItemStatus>(DataManager::SAVE_KEY_ITEM_STATUS), Statuses(100, ItemStatus::None));
  EXPECT_EQ(Stored<LogicStatus>(DataManager::SAVE_KEY_FLAG_STATUS), Flags(200, LogicStatus::None));
  // The mark stays after a reset, so the fresh lists belong to a file that still counts as
  // created.
  EXPECT_EQ(StoredBool(DataManager::SAVE_KEY_DATA_CREATED), true);
  EXPECT_TRUE(Data().LoadSoundSetting());
  EXPECT_TRUE(Data().LoadGameStarted());
  EXPECT_EQ(StoredBool("Moonbay", "Collection"), true);
  EXPECT_FALSE(Data().NeedReset(LogicFlags::LogicFlag002)) << "reset marks are not progress";
}

// The slots run from 0 to 5, so -1 and 6 are the nearest indices outside on either side. None and
// the end markers do the same for the item and flag lists.
TEST_F(DataManagerTest, IndicesOutsideTheListsReadNoneAndWriteNothing) {
  Boot();
  DataManager& data = Data();
  EXPECT_EQ(data.GetBelongingItem(-1), ItemTypes::None);
  EXPECT_EQ(data.GetBelongingItem(6), ItemTypes::None);
  EXPECT_EQ(data.getItemStatus(ItemTypes::None), ItemStatus::None);
  EXPECT_EQ(data.getItemStatus(ItemTypes::MAX), ItemStatus::None);
  EXPECT_EQ(data.GetFlagStatus(LogicFlags::None), LogicStatus::None);
  EXPECT_EQ(data.GetFlagStatus(LogicFlags::Max), LogicStatus::None);
  EXPECT_FALSE(data.NeedReset(LogicFlags::Max));

  // Kept as the raw payload, so the comparison after the writes would notice a change anywhere in
  // the slot list, not only in the slots a test thought of.
  const auto before = *store->Read(kProgress, DataManager::SAVE_KEY_ITEM_BELONGING);
  auto& lines = CaptureLog();
  const std::vector<std::function<void()>> writes{
      [&] { data.SaveBelongingItem(6, ItemTypes::Item001); },
      [&] { data.SaveBelongingItem(-1, ItemTypes::Item001); },
      [&] { data.SaveItemStatus(ItemTypes::None, ItemStatus::Belonging); },
      [&] { data.SaveItemStatus(ItemTypes::MAX, ItemStatus::Belonging); },
      [&] { data.SaveFlagStatus(LogicFlags::None, LogicStatus::Clear); },
      [&] { data.SaveFlagStatus(LogicFlags::Max, LogicStatus::Clear); },
      [&] { data.SaveInput(LogicFlags::Max); },
  };
  // The lines add up over the loop: after write 0 there must be one, after write 6 seven. A write
  // that logs nothing, or logs twice, fails at its own index.
  for (std::size_t i = 0; i < writes.size(); ++i) {
    writes[i]();
    EXPECT_EQ(lines.size(), i + 1) << "write " << i << " logs one line";
  }
  EXPECT_EQ(store->Read(kProgress, DataManager::SAVE_KEY_ITEM_BELONGING)->payload, before.payload);
  // The whole lists are compared, so a write that landed on a neighbouring entry instead of being
  // dropped would show up.
  EXPECT_EQ(Stored<ItemStatus>(DataManager::SAVE_KEY_ITEM_STATUS), Statuses(100, ItemStatus::None));
  EXPECT_EQ(Stored<LogicStatus>(DataManager::SAVE_KEY_FLAG_STATUS), Flags(200, LogicStatus::None));
}

TEST_F(DataManagerTest, ResetMarksAreSetOnEveryEntryToTheGameScreenAndClearedOneByOne) {
  Boot();
  EnterGame();
  DataManager& data = Data();
  // ASSERT stops at the first flag without a mark, which keeps one cause from reporting up to 200
  // failures.
  for (int f = 0; f < DataManager::FLAG_COUNT; ++f) ASSERT_TRUE(data.NeedReset(static_cast<LogicFlags>(f))) << f;
  // Taking one mark off must leave its neighbour, flag 8, as it was.
  data.SaveInput(LogicFlags::LogicFlag007);
  EXPECT_FALSE(data.NeedReset(LogicFlags::LogicFlag007));
  EXPECT_TRUE(data.NeedReset(LogicFlags::LogicFlag008));
  ScreenManager::Instance()->ShowTitle();
  EXPECT_FALSE(data.NeedReset(LogicFlags::LogicFlag007)) << "the title screen leaves the marks alone";
  // Entering again sets the mark that SaveInput had taken off. The visit to the title screen in
  // between shows that it is the entry, not the leaving, that does so.
  EnterGame();
  EXPECT_TRUE(data.NeedReset(LogicFlags::LogicFlag007));
  // Never stored: a restart starts with every mark set.
  data.SaveInput(LogicFlags::LogicFlag009);
  // The game screen isn't entered after this restart, so the marks seen next come from the start
  // alone.
  Restart();
  EXPECT_TRUE(Data().NeedReset(LogicFlags::LogicFlag009));
}

// A progress file with the mark whose lists are damaged, and what Load makes
// of it. A list left out of a case is missing from the file.
struct DamagedCase {
  // The name is printed with a failure to tell which case it was. There is no field for expected
  // flags, because every case here must end with 200 empty ones.
  const char* name;
  std::optional<Items> slots;
  std::optional<Statuses> items;
  std::optional<Flags> flags;
  Items expectSlots;
  std::vector<std::pair<ItemTypes, ItemStatus>> expectItems;  // all others None
};

// The rule all cases come down to: after loading, an item is in exactly one slot if it is
// Belonging and in none otherwise.
TEST_F(DataManagerTest, DamagedProgressIsRepairedWrittenBackAndKeptAside) {
  using enum ItemTypes;
  const auto B = ItemStatus::Belonging;
  const auto U = ItemStatus::Used;
  // With the enum's names brought in above, a plain None in these tables is the item value for an
  // empty slot; statuses are written through the two constants before it.
  const Items empty(6, None);
  // The repair keeps valid slots where they are instead of closing gaps: with Item001 in slot 0
  // and Item002 in slot 2, the held Item009 goes into slot 1. A second copy of an item becomes
  // None and leaves a gap. Values 150 and -7 are outside the 100 items, so they are emptied, while
  // Item001 stays in slot 1. Item006 in a seventh slot is cut off but still Belonging, so it takes
  // slot 1. A Used item is given no slot.
  const std::vector<DamagedCase> cases{
      {"slot list missing, a held item is given a slot", std::nullopt, ItemsWith({{Item003, B}, {Item001, U}}),
       Flags(200), {Item003, None, None, None, None, None}, {{Item003, B}, {Item001, U}}},
      {"item list missing, the slot's item is held", Items{Item002, None, None, None, None, None}, std::nullopt,
       Flags(200), {Item002, None, None, None, None, None}, {{Item002, B}}},
      {"flag list missing", empty, Statuses(100), std::nullopt, empty, {}},
      {"short lists are padded", Items{Item004}, ItemsWith({{Item004, B}}, 10), Flags(3),
       {Item004, None, None, None, None, None}, {{Item004, B}}},
      {"entries that are no item", Items{static_cast<ItemTypes>(150), Item001, static_cast<ItemTypes>(-7), None, None, None},
       ItemsWith({{Item001, B}}), Flags(200), {None, Item001, None, None, None, None}, {{Item001, B}}},
      {"an item in two slots keeps the first", Items{Item002, Item005, Item002, None, None, None},
       ItemsWith({{Item002, B}, {Item005, B}}), Flags(200), {Item002, Item005, None, None, None, None},
       {{Item002, B}, {Item005, B}}},
      {"a held item in no slot fills the first gap", Items{Item001, None, Item002, None, None, None},
       ItemsWith({{Item001, B}, {Item002, B}, {Item009, B}}), Flags(200), {Item001, Item009, Item002, None, None, None},
       {{Item001, B}, {Item002, B}, {Item009, B}}},
      {"slots past the sixth are dropped, their items moved in", Items{Item001, None, None, None, None, None, Item006},
       ItemsWith({{Item001, B}, {Item006, B}}), Flags(200), {Item001, Item006, None, None, None, None},
       {{Item001, B}, {Item006, B}}},
  };
  auto& lines = CaptureLog();
  const std::vector<std::string> listKeys{DataManager::SAVE_KEY_ITEM_BELONGING, DataManager::SAVE_KEY_ITEM_STATUS,
                                          DataManager::SAVE_KEY_FLAG_STATUS};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a store of its own: a copy set aside by the case before would break the
    // check that a missing list has none.
    Relaunch(Saves::Fresh);
    WriteProgress(c.slots, c.items, c.flags);
    // Read before Boot, which replaces the damaged lists in the store with the repaired ones.
    std::vector<std::optional<engine::StoredValue>> originals;
    for (const auto& key : listKeys) originals.push_back(store->Read(kProgress, key));

    Boot();
    DataManager& data = Data();
    Statuses expectItems = ItemsWith(c.expectItems);
    Items slots;
    for (int i = 0; i < 6; ++i) slots.push_back(data.GetBelongingItem(i));
    EXPECT_EQ(slots, c.expectSlots);
    for (int i = 0; i < 100; ++i)
      ASSERT_EQ(data.getItemStatus(static_cast<ItemTypes>(i)), expectItems[i]) << "item " << i;
    // The manager's answers alone would not show whether the repair reached the store, so the
    // stored lists are compared as well.
    EXPECT_EQ(Stored<ItemTypes>(DataManager::SAVE_KEY_ITEM_BELONGING), c.expectSlots);
    EXPECT_EQ(Stored<ItemStatus>(DataManager::SAVE_KEY_ITEM_STATUS), expectItems);
    EXPECT_EQ(Stored<LogicStatus>(DataManager::SAVE_KEY_FLAG_STATUS), Flags(200));
    for (std::size_t k = 0; k < listKeys.size(); ++k) {
      const auto aside = store->Read(data.AsideFilePath(), listKeys[k]);
      // A list missing from the file must have no copy, and one that was present must have one,
      // even if it was intact itself. The stop on a mismatch also ensures that the original exists
      // before its payload is read below.
      ASSERT_EQ(aside.has_value(), originals[k].has_value()) << listKeys[k];
      if (aside) {
        EXPECT_EQ(aside->payload, originals[k]->payload) << listKeys[k];
      }
    }

    // The log must not be empty before its last line is read.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("\"progress.damaged\""), std::string::npos) << lines.back();
    // Cleared so that this case's line can't satisfy the check of the next one.
    lines.clear();

    // Continue reads every slot; the bar shows what the store now holds.
    EnterGame();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(SlotButton(i).GetItemType(), c.expectSlots[i]) << "slot " << i;
  }
}

TEST_F(DataManagerTest, AWronglyTypedListIsReplacedAndItsStoredFormKeptAside) {
  StoreRaw(DataManager::SAVE_KEY_DATA_CREATED, true);
  // Goes to the store directly to put a foreign type tag on the slot list.
  store->Write(kProgress, DataManager::SAVE_KEY_ITEM_BELONGING, "bool", "1");
  StoreRaw(DataManager::SAVE_KEY_ITEM_STATUS, ItemsWith({{ItemTypes::Item002, ItemStatus::Belonging}}));
  StoreRaw(DataManager::SAVE_KEY_FLAG_STATUS, Flags(200));
  CaptureLog();
  Boot();
  // The unreadable slot list counts as missing: Item002 is Belonging without a slot and so moves
  // into the first one.
  EXPECT_EQ(Data().GetBelongingItem(0), ItemTypes::Item002);
  EXPECT_EQ(Stored<ItemTypes>(DataManager::SAVE_KEY_ITEM_BELONGING),
            (Items{ItemTypes::Item002, ItemTypes::None, ItemTypes::None, ItemTypes::None, ItemTypes::None, ItemTypes::None}));
  const auto aside = store->Read(Data().AsideFilePath(), DataManager::SAVE_KEY_ITEM_BELONGING);
  ASSERT_TRUE(aside);
  // The tag shows that the stored value was copied as it stood, not encoded anew as a list.
  EXPECT_EQ(aside->typeTag, "bool");
}

// Item001 is held and has its slot, and Item002 is used and has none, so nothing needs repair.
// That no aside file exists afterwards shows that the load took the lists as they were.
TEST_F(DataManagerTest, SoundProgressIsNotRewrittenOrCopiedAside) {
  Boot();
  Data().SaveBelongingItem(0, ItemTypes::Item001);
  Data().SaveItemStatus(ItemTypes::Item001, ItemStatus::Belonging);
  Data().SaveItemStatus(ItemTypes::Item002, ItemStatus::Used);
  Restart();
  EXPECT_FALSE(store->FileExists(Data().AsideFilePath()));
  EXPECT_EQ(Data().GetBelongingItem(0), ItemTypes::Item001);
  EXPECT_TRUE(Data().UsedItem(ItemTypes::Item002));
}

}  // namespace
