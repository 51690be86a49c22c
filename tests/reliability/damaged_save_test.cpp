// Damaged save databases under the real program: each start gets its clear
// message or its repair, keeps the original aside and never crashes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <random>

#include "reliability_support.h"

namespace reliability {
namespace {

using testing_support::ReadAll;
using testing_support::SourcePath;
using testing_support::TempDir;

// The name is joined to the save folder wherever a case damages the file and wherever the test
// looks for it; the names "-wal" and ".damaged-" are built on it as well.
const std::string kDatabase = "moonbay.db";

// Truncating first means nothing of an earlier file stays behind. The stream is a temporary, so it
// is flushed and closed before the function returns and the next open sees all the bytes, embedded
// zero bytes included.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The same seed gives the same bytes on each run, so a failing case can be repeated. Each call to
// the generator yields 32 bits, of which the cast keeps the low eight.
std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// A database as the game leaves it: the mark, a held key, a used item, a
// solved flag, and (so that it spans many pages) a long note in another file.
void WriteGoodProgress(const fs::path& saves) {
  // The store is destroyed on return, before a caller truncates or overwrites the file. A failed
  // ASSERT leaves only this function, so the caller goes on and the test has to ask
  // HasFatalFailure.
  auto store = engine::SaveStore::Open(saves);
  ASSERT_NE(store, nullptr);
  Put(*store, "item_belonging", Slots({{0, ItemTypes::Item002}}));
  Put(*store, "item_status", Items({{ItemTypes::Item001, ItemStatus::Used}, {ItemTypes::Item002, ItemStatus::Belonging}}));
  Put(*store, "flag_status", Flags({{LogicFlags::LogicFlag003, LogicStatus::Clear}}));
  Put(*store, "is_data_created", true);
  // The note is 64 << 10 = 65536 bytes, far more than the lists take, so halving the file or
  // overwriting a stretch of it hits real content.
  Put(*store, "notes", RandomBytes(64 << 10, 7), "Collection");
}

// A good database whose progress file then gets `change`.
std::function<void(const fs::path&)> GoodThen(std::function<void(engine::SaveStore&)> change) {
  // The lambda holds its own copy of `change`, because it runs long after GoodThen has returned.
  // The good progress is written and its store destroyed first, then `change` replaces single keys
  // in a second store; keys it does not touch keep their good values, which is why many cases
  // still expect kGoodFlags.
  return [change](const fs::path& saves) {
    WriteGoodProgress(saves);
    auto store = engine::SaveStore::Open(saves);
    ASSERT_NE(store, nullptr);
    change(*store);
  };
}

// Only the mark and whatever `change` stores: no list unless it writes one.
std::function<void(const fs::path&)> MarkThen(std::function<void(engine::SaveStore&)> change) {
  // Starts from an empty folder, so a key that `change` leaves out is truly absent. The mark is
  // what tells the game that progress was created: with it present, missing lists count as damage
  // and the cases expect a message.
  return [change](const fs::path& saves) {
    auto store = engine::SaveStore::Open(saves);
    ASSERT_NE(store, nullptr);
    change(*store);
    Put(*store, "is_data_created", true);
  };
}

struct Progress {
  SlotList slots;
  ItemList items;
  FlagList flags;
};

// One row of the table: how to damage the save, and what the run must say and leave behind. The
// rows fill the fields by position, so a new field has to go at the end or into each row.
struct DamagedSave {
  const char* name;
  std::function<void(const fs::path& saves)> make;
  // What the start's log must say; nothing at all when empty.
  std::vector<std::string> message;
  // Whether the database file itself was damaged and must be kept aside byte for byte.
  bool databaseKeptAside;
  // The progress the game plays on with.
  SlotList slots;
  ItemList items;
  FlagList flags;
  // For a repaired progress file: a stored value the copy aside must still hold, as stored.
  std::string asideKey;
};

// These three repeat what WriteGoodProgress stores, and must change together with it. They are the
// expected result where the damage leaves the progress readable or the repair brings it back.
const SlotList kGoodSlots = Slots({{0, ItemTypes::Item002}});
const ItemList kGoodItems = Items({{ItemTypes::Item001, ItemStatus::Used}, {ItemTypes::Item002, ItemStatus::Belonging}});
const FlagList kGoodFlags = Flags({{LogicFlags::LogicFlag003, LogicStatus::Clear}});

// A million entries each, far beyond the stage's lengths: kept as stored.
ItemList HugeItems() {
  // Entry 1 is Item002, the item that the good slot list holds in slot 0. Slots and items
  // therefore agree, and the only unusual thing about the list is its length.
  ItemList items(1'000'000, ItemStatus::None);
  items[1] = ItemStatus::Belonging;
  return items;
}
FlagList HugeFlags() { return FlagList(1'000'000, static_cast<LogicStatus>(-123456789)); }

// The first cases damage the database file or its companion, the later ones store bad values in a
// readable database. Each message part is searched for on its own, so their order in the log does
// not matter. The zero-length file expects no message because SQLite takes an empty file as a new,
// empty database.
std::vector<DamagedSave> Cases() {
  return {
      {"zero-length file", [](const fs::path& s) { WriteFile(s / kDatabase, ""); }, {}, false, Slots(), Items(),
       Flags(), ""},
      {"random bytes", [](const fs::path& s) { WriteFile(s / kDatabase, RandomBytes(12 << 10, 1)); },
       {"is damaged (", "file is not a database"}, true, Slots(), Items(), Flags(), ""},
      {"text file", [](const fs::path& s) { WriteFile(s / kDatabase, "item_belonging=1,2,3\n"); },
       {"is damaged ("}, true, Slots(), Items(), Flags(), ""},
      {"truncated inside the header",
       [](const fs::path& s) {
         WriteGoodProgress(s);
         // A SQLite header is 100 bytes long, so at 60 bytes even the header is incomplete.
         fs::resize_file(s / kDatabase, 60);
       },
       {"is damaged ("}, true, Slots(), Items(), Flags(), ""},
      {"truncated to half",
       [](const fs::path& s) {
         WriteGoodProgress(s);
         // The header survives here, but it describes a file twice as long, and the pages in the
         // second half are gone.
         fs::resize_file(s / kDatabase, fs::file_size(s / kDatabase) / 2);
       },
       {"is damaged ("}, true, Slots(), Items(), Flags(), ""},
      {"a page overwritten with random bytes",
       [](const fs::path& s) {
         WriteGoodProgress(s);
         // Opening for both input and output keeps the existing content; output alone would empty
         // the file and test something else.
         std::fstream f(s / kDatabase, std::ios::binary | std::ios::in | std::ios::out);
         // The noise covers bytes 8192 to 12287. The header at the start stays intact, so the
         // damage shows only when the content behind it is examined.
         f.seekp(4096 * 2);
         const std::string noise = RandomBytes(4096, 2);
         f.write(noise.data(), static_cast<std::streamsize>(noise.size()));
       },
       {"is damaged ("}, true, Slots(), Items(), Flags(), ""},
      {"another program's table named kv",
       [](const fs::path& s) {
         // This database is healthy as far as SQLite is concerned. Only the columns of kv give it
         // away, so the layout check has to catch it.
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open((s / kDatabase).c_str(), &db), SQLITE_OK);
         EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE kv(id INTEGER PRIMARY KEY, value TEXT); INSERT INTO kv VALUES(1, 'x')",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK);
         sqlite3_close(db);
       },
       {"is damaged (table kv does not have the save store's layout)"}, true, Slots(), Items(), Flags(), ""},
      {"a write-ahead log of random bytes beside a good database",
       [](const fs::path& s) {
         WriteGoodProgress(s);
         // SQLite checks the header and checksums of a write-ahead log and ignores frames that do
         // not match. The random log adds nothing, and the progress in the main file is read as
         // before.
         WriteFile(s / (kDatabase + "-wal"), RandomBytes(8192, 3));
       },
       {}, false, kGoodSlots, kGoodItems, kGoodFlags, ""},

      {"the mark without lists", MarkThen([](engine::SaveStore&) {}),
       {"was damaged (", "slot list missing", "item list missing", "flag list missing", "progress.damaged"}, false,
       Slots(), Items(), Flags(),
       "is_data_created"},
      {"lists stored as other types", GoodThen([](engine::SaveStore& store) {
         // Both lists fail the type check and count as missing, while the item list stays good. It
         // says Item002, number 1, is held, so the repair puts it back into the first free slot,
         // slot 0. The flags cannot be derived from anything and start over.
         Put(store, "item_belonging", true);
         Put(store, "flag_status", std::int32_t{3});
       }),
       {"holds a bool, not a list<ItemTypes>", "was damaged (", "slot list missing", "flag list missing",
        "held item 1 in no slot"},
       false, Slots({{0, ItemTypes::Item002}}), kGoodItems,
       Flags(), "item_belonging"},
      {"a list that does not decode", GoodThen([](engine::SaveStore& store) {
         // Writing the payload directly goes round Encode. The tag is the right one, so the type
         // check passes and decoding fails at the "x". With the item list gone, Item002 is still
         // in slot 0 and becomes held again, but the used state of Item001 is lost.
         store.Write(kProgressFile, "item_status", engine::SaveCodec<ItemList>::Tag(), "0,2,x");
       }),
       {"key \"item_status\" is damaged", "was damaged (", "item list missing", "item 1 in a slot but never picked up"},
       false, kGoodSlots, Items({{ItemTypes::Item002, ItemStatus::Belonging}}), kGoodFlags, "item_status"},
      {"short lists", MarkThen([](engine::SaveStore& store) {
         // Each list is shorter than the stage needs. The entries present are kept and the rest
         // filled with None: one slot grows to six, and the third item entry, index 2, is Item003,
         // which matches the slot.
         Put(store, "item_belonging", SlotList{ItemTypes::Item003});
         Put(store, "item_status", ItemList{ItemStatus::None, ItemStatus::None, ItemStatus::Belonging});
         Put(store, "flag_status", FlagList{LogicStatus::Clear});
       }),
       {"was damaged (", "slot list short", "item list short", "flag list short"}, false,
       Slots({{0, ItemTypes::Item003}}), Items({{ItemTypes::Item003, ItemStatus::Belonging}}),
       Flags({{LogicFlags::LogicFlag001, LogicStatus::Clear}}), "item_belonging"},
      {"a slot list of eight", GoodThen([](engine::SaveStore& store) {
         SlotList slots(8, ItemTypes::None);
         // Index 7 lies beyond the six slots, so cutting the list drops Item009. The item list
         // still says it is held, and the repair moves it to slot 0.
         slots[7] = ItemTypes::Item009;
         Put(store, "item_belonging", slots);
         Put(store, "item_status", Items({{ItemTypes::Item009, ItemStatus::Belonging}}));
       }),
       {"was damaged (", "slot list long", "held item 8 in no slot"}, false, Slots({{0, ItemTypes::Item009}}),
       Items({{ItemTypes::Item009, ItemStatus::Belonging}}), kGoodFlags, "item_belonging"},
      {"slots with no item, a repeated item and an item never picked up", GoodThen([](engine::SaveStore& store) {
         // Traced by slot: 5000 and -7 name no item, so slots 0 and 3 are emptied. Item002 stays
         // in slot 1 and its repeat in slot 2 goes. Item004 in slot 4 was never picked up, so the
         // item list is corrected to held rather than the slot emptied.
         Put(store, "item_belonging", SlotList{static_cast<ItemTypes>(5000), ItemTypes::Item002, ItemTypes::Item002,
                                               static_cast<ItemTypes>(-7), ItemTypes::Item004, ItemTypes::None});
       }),
       {"was damaged (", "slot holds no item (5000)", "item 1 in two slots", "slot holds no item (-7)",
        "item 3 in a slot but never picked up"},
       false, Slots({{1, ItemTypes::Item002}, {4, ItemTypes::Item004}}),
       Items({{ItemTypes::Item001, ItemStatus::Used}, {ItemTypes::Item002, ItemStatus::Belonging},
              {ItemTypes::Item004, ItemStatus::Belonging}}),
       kGoodFlags, "item_belonging"},
      {"a used item in a slot", GoodThen([](engine::SaveStore& store) {
         // Here the item list wins: Item001 is already used, so slot 2 is emptied and the result
         // equals the good progress.
         Put(store, "item_belonging", Slots({{0, ItemTypes::Item002}, {2, ItemTypes::Item001}}));
       }),
       {"was damaged (", "used item 0 still in a slot"}, false, kGoodSlots, kGoodItems, kGoodFlags, "item_belonging"},
      {"huge lists", GoodThen([](engine::SaveStore& store) {
         Put(store, "item_status", HugeItems());
         Put(store, "flag_status", HugeFlags());
       }),
       {}, false, kGoodSlots, HugeItems(), HugeFlags(), ""},
  };
}

// Reads the progress the game left in the store.
Progress StoredProgress(const fs::path& saves) {
  // Opening can itself move a bad database aside, so this runs only after the test has looked at
  // the files the game left.
  auto store = engine::SaveStore::Open(saves);
  Progress p;
  if (!store) {
    ADD_FAILURE() << "the save store does not open after the run";
    return p;
  }
  EXPECT_FALSE(store->Info().movedAsideTo.has_value()) << "the game left a database that needs repair";
  // A list that is missing or has the wrong type comes back empty. That differs even from Slots()
  // with its six None entries, so a lost list cannot pass for an all-None one.
  p.slots = Get<SlotList>(*store, "item_belonging").value_or(SlotList{});
  p.items = Get<ItemList>(*store, "item_status").value_or(ItemList{});
  p.flags = Get<FlagList>(*store, "flag_status").value_or(FlagList{});
  EXPECT_EQ(Get<bool>(*store, "is_data_created"), true);
  return p;
}

TEST(DamagedSave, EachStartsWithItsMessageOrRepairKeepsTheOriginalAndNeverCrashes) {
  for (const DamagedSave& c : Cases()) {
    SCOPED_TRACE(c.name);
    TempDir work;
    const fs::path saves = work.path / "saves";
    fs::create_directories(saves);
    c.make(saves);
    // An ASSERT that fails inside `make` returns only from the lambda, so the test has to stop
    // here itself.
    if (HasFatalFailure()) return;
    // The bytes are taken before the store is opened again below, since opening may change the
    // file.
    const std::string original = ReadAll(saves / kDatabase);
    std::optional<engine::StoredValue> originalValue;
    // The value is read raw, with its tag, because some of these values have the wrong type or do
    // not decode. The temporary store is gone before the game starts on the same folder.
    if (!c.asideKey.empty()) originalValue = engine::SaveStore::Open(saves)->Read(kProgressFile, c.asideKey);

    const auto run = RunGame(SourcePath("tests/fixtures/progress"), saves, "state\nquit\n", work);
    ExpectNoCrashReport(run);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const auto answers = run.Answers();
    ASSERT_EQ(answers.size(), 2u) << run.out;
    EXPECT_EQ(answers[0]["ok"], true);

    if (c.message.empty()) {
      // Silence is checked strictly: even one unrelated line on stderr fails the case.
      EXPECT_EQ(run.err, "") << "an undamaged or recoverable save starts without a word";
    }
    for (const auto& part : c.message) EXPECT_TRUE(Contains(run.err, part)) << part << "\n" << run.err;

    // Files sqlite made beside the damaged one while looking at it go aside with it.
    std::vector<fs::path> aside;
    // Without leaving out the two companions, a single damaged database could count as up to three
    // files and fail the check for exactly one.
    for (const auto& file : FilesStartingWith(saves, kDatabase + ".damaged-"))
      if (!file.string().ends_with("-wal") && !file.string().ends_with("-shm")) aside.push_back(file);
    if (c.databaseKeptAside) {
      ASSERT_EQ(aside.size(), 1u) << run.err;
      EXPECT_EQ(ReadAll(aside[0]), original) << "the damaged database is kept as it was";
      EXPECT_TRUE(Contains(run.err, aside[0].string())) << "the message names where it was kept: " << run.err;
    } else {
      EXPECT_TRUE(aside.empty()) << "a readable database stays where it is";
    }

    const Progress p = StoredProgress(saves);
    EXPECT_EQ(p.slots, c.slots);
    EXPECT_TRUE(p.items == c.items) << "items differ";
    EXPECT_TRUE(p.flags == c.flags) << "flags differ";

    if (originalValue) {
      auto store = engine::SaveStore::Open(saves);
      // The copy lies in the same database under the file name "progress.damaged". Tag and payload
      // must both match, so "0,2,x" has to be there as written, not in a repaired form.
      const auto copy = store->Read(std::string(kProgressFile) + ".damaged", c.asideKey);
      ASSERT_TRUE(copy.has_value()) << "the repaired file's original is kept in the store";
      EXPECT_EQ(copy->typeTag, originalValue->typeTag);
      EXPECT_EQ(copy->payload, originalValue->payload);
    }
  }
}

}  // namespace
}  // namespace reliability
