/*
 * Covers the store's ordinary behaviour: keys within files, replacing, odd names, typed values and
 * frames. A write outside a frame is Written at once; inside a frame it is Queued, visible to this
 * store's own reads, and on disk only after CommitFrame. The fixture opens a store in a temporary
 * folder. Tests prove durability either by closing and reopening it or by opening a copy of its
 * files while it stays open.
 */
#include "engine/save/save_store.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/save/save_codec.h"
#include "save_test_support.h"
#include "tests/support/store_copy.h"

namespace {

using engine::SaveCodec;
using engine::SaveStore;
using engine::WriteResult;
using TagAndPayload = std::pair<std::string, std::string>;

// Returns tag and payload together, so one comparison checks both, and nullopt stands for a
// missing key.
std::optional<TagAndPayload> Get(const SaveStore& store, std::string_view file, std::string_view key) {
  auto value = store.Read(file, key);
  if (!value) return std::nullopt;
  return TagAndPayload{value->typeTag, value->payload};
}

class SaveStoreTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests can dereference store
  // without checking it.
  void SetUp() override { ASSERT_NE(store, nullptr); }
  // Closes the store first, so what it wrote must come back from the disk.
  bool Reopen() {
    // Resetting first matters twice: the folder is free to be opened again, and nothing can be
    // answered from the old store's memory.
    store.reset();
    store = SaveStore::Open(dir.Path());
    return store != nullptr;
  }
  // What the store's files hold now, the store staying open.
  std::unique_ptr<SaveStore> OnDisk() { return testing_support::OpenCopyOfStore(dir.Path(), copy.Path()); }

  savetest::TempDir dir;
  savetest::TempDir copy;
  // Declared after dir because its initialiser uses the folder, and so that it is closed before
  // the folder goes.
  std::unique_ptr<SaveStore> store = SaveStore::Open(dir.Path());
};

TEST_F(SaveStoreTest, ReplacingAKeyChangesOnlyThatKeyAndKeepsTheNewTag) {
  EXPECT_EQ(store->Write("slot1", "door", "bool", "1"), WriteResult::Written);
  EXPECT_EQ(store->Write("slot1", "lamp", "int", "3"), WriteResult::Written);
  // The new value has another type, so the tag has to change with the payload: bool "1" becomes
  // int "7".
  EXPECT_EQ(store->Write("slot1", "door", "int", "7"), WriteResult::Written);

  EXPECT_EQ(Get(*store, "slot1", "door"), TagAndPayload("int", "7"));
  EXPECT_EQ(Get(*store, "slot1", "lamp"), TagAndPayload("int", "3"));
  EXPECT_EQ(Get(*store, "slot1", "chest"), std::nullopt);
}

TEST_F(SaveStoreTest, FilesAreSeparateNamespaces) {
  store->Write("slot1", "door", "string", "open");
  store->Write("slot2", "door", "string", "shut");

  EXPECT_EQ(Get(*store, "slot1", "door"), TagAndPayload("string", "open"));
  EXPECT_EQ(Get(*store, "slot2", "door"), TagAndPayload("string", "shut"));
  EXPECT_TRUE(store->FileExists("slot1"));
  EXPECT_TRUE(store->KeyExists("slot2", "door"));
  // Neither a missing file nor a prefix of an existing one exists.
  EXPECT_FALSE(store->FileExists("slot3"));
  // "slot" is a prefix of both existing names, so a lookup that matched by prefix would find it.
  EXPECT_FALSE(store->FileExists("slot"));
  EXPECT_FALSE(store->KeyExists("slot3", "door"));
  EXPECT_FALSE(store->KeyExists("slot1", "window"));
  EXPECT_EQ(store->Read("slot3", "door"), std::nullopt);
}

TEST_F(SaveStoreTest, UnusualNamesAndPayloadsSurviveAReopenVerbatim) {
  struct Row {
    std::string file, key, tag, payload;
  };
  // Empty names are ordinary names here. The quoted rows would break or alter a statement if names
  // were pasted into its SQL text. The binary row passes its length, 5, because a plain literal
  // would stop at the zero byte after the "a". The large row is 1,048,576 bytes.
  const std::vector<Row> rows{
      {"slot1", "", "list<int>", ""},
      {"", "key", "string", "in the unnamed file"},
      {"x'); DROP TABLE kv; --", "k' OR '1'='1", "string", "'; DELETE FROM kv; --"},
      {"slot1", "binary", "blob", std::string("a\0b\xff\n", 5)},
      {"スロット", "扉", "string", "開いた"},
      {"slot1", "large", "string", std::string(1 << 20, 'q')},
  };
  for (const Row& row : rows) ASSERT_EQ(store->Write(row.file, row.key, row.tag, row.payload), WriteResult::Written);
  // A default-constructed view carries no pointer at all, unlike an empty std::string.
  ASSERT_EQ(store->Write("views", std::string_view(), "string", std::string_view()), WriteResult::Written);

  ASSERT_TRUE(Reopen());
  for (const Row& row : rows) {
    SCOPED_TRACE("file \"" + row.file + "\", key \"" + row.key + "\"");
    EXPECT_EQ(Get(*store, row.file, row.key), TagAndPayload(row.tag, row.payload));
    EXPECT_TRUE(store->KeyExists(row.file, row.key));
    EXPECT_TRUE(store->FileExists(row.file));
  }
  // The null views come back as an empty key and an empty payload, not as a missing row.
  EXPECT_EQ(Get(*store, "views", ""), TagAndPayload("string", ""));
}

TEST_F(SaveStoreTest, HealthyReopenIsSilentAndNamedDatabasesAreSeparate) {
  store->Write("slot1", "door", "bool", "1");
  // Starts before the reopen, so it would catch lines from closing the store as well as from
  // opening it.
  savetest::LogCapture log;
  ASSERT_TRUE(Reopen());
  EXPECT_EQ(store->Info().databasePath, dir.Path() / "moonbay.db");
  EXPECT_EQ(store->Info().movedAsideTo, std::nullopt);
  EXPECT_EQ(Get(*store, "slot1", "door"), TagAndPayload("bool", "1"));

  // Opens while the first store is still open in the same folder: databases with different names
  // do not lock each other out.
  auto other = SaveStore::Open(dir.Path(), "other.db");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->Info().databasePath, dir.Path() / "other.db");
  EXPECT_FALSE(other->FileExists("slot1"));
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(SaveStoreTest, CreatesMissingFoldersAndUsesAnEmptyFileInPlace) {
  auto nested = SaveStore::Open(dir.Path() / "a" / "b");
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(nested->Write("f", "k", "int", "1"), WriteResult::Written);

  // A file of zero bytes is not taken for a damaged database; it is used where it is, with nothing
  // moved aside and nothing logged.
  savetest::WriteBytes(dir.Path() / "empty.db", "");
  savetest::LogCapture log;
  auto fromEmpty = SaveStore::Open(dir.Path(), "empty.db");
  ASSERT_NE(fromEmpty, nullptr);
  EXPECT_EQ(fromEmpty->Info().movedAsideTo, std::nullopt);
  EXPECT_EQ(fromEmpty->Write("f", "k", "int", "1"), WriteResult::Written);
  EXPECT_TRUE(log.lines.empty());
}

// Saves a value the way typed code does, with the codec supplying both the tag and the text. All
// these values go into the one file "typed".
template <typename T>
void Put(SaveStore& store, std::string_view key, const T& value) {
  ASSERT_EQ(store.Write("typed", key, SaveCodec<T>::Tag(), SaveCodec<T>::Encode(value)), WriteResult::Written);
}

// Reads a value only as the type it was saved with, as the typed layer does.
template <typename T>
std::optional<T> Take(const SaveStore& store, std::string_view key) {
  auto stored = store.Read("typed", key);
  // The tag is compared before decoding because the text alone is ambiguous: "1" is valid as a
  // bool, an int, a float and a string.
  if (!stored || stored->typeTag != SaveCodec<T>::Tag()) return std::nullopt;
  return SaveCodec<T>::Decode(stored->payload);
}

TEST_F(SaveStoreTest, TypedValuesReadBackOnlyAsTheTypeTheyWereSavedWith) {
  Put<std::int32_t>(*store, "coins", -42);
  Put<float>(*store, "volume", 0.1f);
  Put<bool>(*store, "muted", true);
  Put<std::string>(*store, "name", "Mio");
  Put<std::vector<std::int32_t>>(*store, "items", {3, 1, 2});
  Put<std::vector<std::int32_t>>(*store, "none", {});

  ASSERT_TRUE(Reopen());
  EXPECT_EQ(Take<std::int32_t>(*store, "coins"), -42);
  // Exact comparison is fine here, as the codec restores a float bit for bit.
  EXPECT_EQ(Take<float>(*store, "volume"), 0.1f);
  EXPECT_EQ(Take<bool>(*store, "muted"), true);
  EXPECT_EQ(Take<std::string>(*store, "name"), "Mio");
  EXPECT_EQ(Take<std::vector<std::int32_t>>(*store, "items"), (std::vector<std::int32_t>{3, 1, 2}));
  // An empty list has an empty payload, yet it must come back as a list without elements and not
  // as nullopt.
  EXPECT_EQ(Take<std::vector<std::int32_t>>(*store, "none"), std::vector<std::int32_t>{});
  EXPECT_EQ(store->Read("typed", "none")->typeTag, "list<int>");
  // "-42" would parse as a float, so nullopt here comes from the tag "int" and not from the
  // decoder.
  EXPECT_EQ(Take<float>(*store, "coins"), std::nullopt);
  EXPECT_EQ(Take<std::string>(*store, "muted"), std::nullopt);
}

TEST_F(SaveStoreTest, FrameWritesAreSeenInsideTheFrameAndOnTheDiskOnlyAfterCommit) {
  EXPECT_EQ(store->Write("slot1", "door", "string", "shut"), WriteResult::Written);
  // The observer shows the files as they were when it was opened from the copy, so the test takes
  // a new one after each step it wants to look at.
  auto observer = OnDisk();
  ASSERT_NE(observer, nullptr);
  EXPECT_EQ(Get(*observer, "slot1", "door"), TagAndPayload("string", "shut"));

  store->BeginFrame();
  EXPECT_TRUE(store->InFrame());
  EXPECT_EQ(store->Write("slot1", "door", "string", "open"), WriteResult::Queued);
  EXPECT_EQ(store->Write("slot2", "lamp", "bool", "1"), WriteResult::Queued);

  EXPECT_EQ(Get(*store, "slot1", "door"), TagAndPayload("string", "open"));
  EXPECT_TRUE(store->KeyExists("slot2", "lamp"));
  EXPECT_TRUE(store->FileExists("slot2"));
  observer = OnDisk();
  ASSERT_NE(observer, nullptr);
  // The store itself already reads "open", but the files still hold the value from before the
  // frame.
  EXPECT_EQ(Get(*observer, "slot1", "door"), TagAndPayload("string", "shut"));
  EXPECT_FALSE(observer->FileExists("slot2"));

  EXPECT_TRUE(store->CommitFrame());
  EXPECT_FALSE(store->InFrame());
  observer = OnDisk();
  ASSERT_NE(observer, nullptr);
  EXPECT_EQ(Get(*observer, "slot1", "door"), TagAndPayload("string", "open"));
  EXPECT_EQ(Get(*observer, "slot2", "lamp"), TagAndPayload("bool", "1"));
}

TEST_F(SaveStoreTest, BeginFrameInsideAFrameKeepsOneFrame) {
  store->BeginFrame();
  EXPECT_EQ(store->Write("slot1", "a", "int", "1"), WriteResult::Queued);
  // The second BeginFrame neither commits nor drops what is queued: "a" and "b" both land with the
  // single CommitFrame below.
  store->BeginFrame();
  EXPECT_EQ(store->Write("slot1", "b", "int", "2"), WriteResult::Queued);
  EXPECT_TRUE(store->CommitFrame());

  ASSERT_TRUE(Reopen());
  EXPECT_TRUE(store->KeyExists("slot1", "a"));
  EXPECT_TRUE(store->KeyExists("slot1", "b"));
}

TEST_F(SaveStoreTest, FramesCanFollowEachOtherAndWritesResumeAutocommitAfter) {
  // Committing without an open frame succeeds and does nothing, so callers need no check of their
  // own.
  EXPECT_TRUE(store->CommitFrame());  // no frame open
  for (int frame = 0; frame < 3; ++frame) {
    store->BeginFrame();
    // Writes 0, 1 and 2 to the same key in successive frames; the last one, "2", is what the disk
    // must hold.
    EXPECT_EQ(store->Write("slot1", "frame", "int", std::to_string(frame)), WriteResult::Queued);
    EXPECT_TRUE(store->CommitFrame());
  }
  store->BeginFrame();
  EXPECT_TRUE(store->CommitFrame());  // nothing written
  // Written instead of Queued shows that the last commit really ended the frame, even though it
  // had nothing to write.
  EXPECT_EQ(store->Write("slot1", "after", "int", "1"), WriteResult::Written);

  auto observer = OnDisk();
  ASSERT_NE(observer, nullptr);
  EXPECT_EQ(Get(*observer, "slot1", "frame"), TagAndPayload("int", "2"));
  EXPECT_TRUE(observer->KeyExists("slot1", "after"));
}

TEST_F(SaveStoreTest, ClosingInsideAFrameDropsItsWritesWithAWarning) {
  store->Write("slot1", "door", "string", "shut");
  store->BeginFrame();
  store->Write("slot1", "door", "string", "open");
  {
    savetest::LogCapture log;
    // Closing does not commit for the caller: the queued "open" is lost, and the one warning is
    // the only sign of it. After the reopen the door is "shut", from the write made before the
    // frame.
    store.reset();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Warning);
  }
  ASSERT_TRUE(Reopen());
  EXPECT_EQ(Get(*store, "slot1", "door"), TagAndPayload("string", "shut"));
}

}  // namespace
